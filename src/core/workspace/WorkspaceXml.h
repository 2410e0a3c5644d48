#pragma once
// The BIBER XML document of the measurement on show, as the Export menu and the CLI write it.
#include <string>

#include "core/export/BiberXml.h"
#include "core/export/ExportOptions.h"

namespace fm {

class Workspace;
struct SummaryView;

// The RESULTS values as the summary shows them.
BiberResults BiberResultsOf(const SummaryView& summary);

// Writes the document of a Tarvo or point measurement with the export options and the station
// number the export dialog ended with. False with the reason when nothing could be written.
bool WriteWorkspaceXml(Workspace& workspace, const ExportOptions& options, const std::string& stationNr,
                       const std::string& path, std::string* error);

} // namespace fm
