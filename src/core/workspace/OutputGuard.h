#pragma once
// An export must never replace a file it is made from. Before anything is written, every output
// path of an export (all files of a multi-file export) is compared with the files the measurement
// on show consists of: the file opened, the Tarvo configuration and both vertical data files, the
// ZOX file on show (the converted one of a Torvel import), the measurement's side settings file
// and the program settings file. "The same" means the same device and inode (hard links and
// symbolic links included) or the same resolved path. The window's save dialogs and the CLI's
// exports and conversion use the same check.
#include <string>
#include <vector>

#include "support/AtomicFile.h"

namespace fm {

class Workspace;

// The files the measurement on show consists of (existing or not; empty names left out).
std::vector<std::string> MeasurementFiles(const Workspace& workspace);

// OutputReplacesInput against MeasurementFiles(workspace).
std::string OutputReplacesMeasurement(const Workspace& workspace, const std::vector<std::string>& outputs);

} // namespace fm
