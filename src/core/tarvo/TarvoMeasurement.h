#pragma once
// Loading a whole Tarvo measurement: the configuration file, then the vertical data file beside it
// in the measurement's own folder, then the discharge. The caller turns a failure into its message.
#include "core/model/CDischarge.h"
#include "core/model/DischargeResult.h"

#include <string>

namespace fm {

// For "D/B.x" (B = name up to its first '.'): "D/B/Verticals.dat", or "D/B/RawVerticals.dat" for the
// raw variant.
std::string TarvoVerticalsPath(const std::string& configPath, bool raw);

enum class TarvoLoadStatus {
    Ok,
    VerticalsFileNotFound, // checked first; the configuration is not read then
    ConfigurationFailed,   // CDischarge error code/text say why (1 not found, 2 not readable)
    NoVerticals,           // the vertical data file held no whole record (or could not be opened)
};

struct TarvoLoadResult {
    TarvoLoadStatus status = TarvoLoadStatus::Ok;
    std::string verticalsPath;
    int verticals = 0; // records read, invalid ones included
    // The message for a failure: language key, its English default (the path follows the default
    // for the file messages) and the path; empty key when Ok.
    std::string messageKey;
    std::string messageDefault;
    std::string messagePath;
};

// Loads and computes: configuration, verticals, then measurement method 11 (power law), section
// method 0 (mid-section), serial number (the last record's sensor serial, "0001" when 0) and
// ComputeTarvoDischarge into `result` (whose number of verticals becomes the records read).
TarvoLoadResult LoadTarvoMeasurement(CDischarge& discharge, const std::string& configPath, bool raw,
                                     DischargeResult& result);

// The same with the verticals path already known (reloading after a settings change).
TarvoLoadResult LoadTarvoVerticals(CDischarge& discharge, const std::string& verticalsPath,
                                   DischargeResult& result);

} // namespace fm
