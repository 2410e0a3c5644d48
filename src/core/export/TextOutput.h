#pragma once
// The Tarvo result text file (8-bit, Windows-1252): identification and configuration, an optional
// summary with one column per vertical, optional details with one column per record and one row
// per cell of every beam quantity, and the profile files of the vertical numbers when they go to
// separate files. Every file is written together at the end, all or nothing.
#include "core/export/TextOutputOptions.h"
#include "core/model/CDischarge.h"

#include <string>

namespace fm {

// Writes the text file of the measurement's vertical data file `verticalsPath` to `outputPath`,
// with the profile files "<output without extension>_NNN.txt" when the options ask for them. The
// discharge is computed again first (ComputeTarvoDischarge: the measurement's list gets its
// segments). The number of records in the last group written, or -1 with the measurement's
// error 5 when the input cannot be read, 3 when an output cannot be written.
int WriteTarvoTextOutput(CDischarge& measurement, const std::string& verticalsPath, const std::string& outputPath,
                         const TextOutputOptions& options);

} // namespace fm
