#pragma once
// The ZOX point file as the ZOX format and the Torvel format (through its converted file) read it.
#include <string>
#include <string_view>

#include "core/formats/InstrumentFormat.h"

namespace fm {

// The point loader's options for a load in this context.
ZoxLoadOptions PointFileOptions(const LoadContext& context, bool torvelOrigin);
// Reads `path` into the records. Loaded: m with the point file, the stored units and the point
// result, a .QQC file's origin told apart; failed (the message shown): m as it came, no point file.
LoadedMeasurement ReadPointFile(LoadedMeasurement m, const std::string& path, MeasurementRecords& records,
                                const LoadContext& context);
// The same over the bytes of a point file held in memory (a Torvel import read in memory); `path`
// is the file they stand for (ReadZox). Loaded: as above, but no point file, so nothing reloads it.
LoadedMeasurement ReadPointBytes(LoadedMeasurement m, std::string_view data, const std::string& path,
                                 MeasurementRecords& records, const LoadContext& context);

} // namespace fm
