#pragma once
// The ZOX point file as the ZOX format and the Torvel format (through its converted file) read it.
#include <string>

#include "core/formats/InstrumentFormat.h"

namespace fm {

// The point loader's options for a load in this context.
ZoxLoadOptions PointFileOptions(const LoadContext& context, bool torvelOrigin);
// Reads `path` into the records. Loaded: m with the point file, the stored units and the point
// result, a .QQC file's origin told apart; failed (the message shown): m as it came, no point file.
LoadedMeasurement ReadPointFile(LoadedMeasurement m, const std::string& path, MeasurementRecords& records,
                                const LoadContext& context);

} // namespace fm
