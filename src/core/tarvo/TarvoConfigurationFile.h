#pragma once
// The Tarvo configuration file: the 324-byte configuration block of a measurement, read into and
// written from CDischarge::config byte for byte. Failures set the measurement's error code and text
// (TarvoFileErrors.h).
#include "core/model/CDischarge.h"

#include <string>

namespace fm {

// Reads the block; error 1 when the file does not exist, 2 when it cannot be opened (a folder, no
// permission). A short file leaves the rest of the block as it was; the offset-76 setting below 1
// or NaN becomes 6.
bool ReadTarvoConfiguration(const std::string& path, CDischarge& measurement);

// Writes the block atomically; error 3 when the file cannot be written.
bool WriteTarvoConfiguration(CDischarge& measurement, const std::string& path);

} // namespace fm
