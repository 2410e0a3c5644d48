#pragma once
// ZOX measurement files (.ZOX, .QQC): the decoder that fills a PointMeasurement from the framed
// records, and the writer that produces such a file from a PointMeasurement.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/PointMeasurement.h"
#include "core/lang/Translator.h"
#include "core/zox/ZoxRecords.h"

namespace fm {

class CDischarge;
class UserInterface;

// What one decoding produced besides the measurement: the raw point, quality-check,
// vertical-information and sample records in file order, as typed rows (the point grids and the
// lines of rawpointdata.tmp are made from them) and as the bytes of rawpointdata.bin.
struct ZoxSideData {
    std::vector<zox::SideRow> rows;
    std::string binary;
    // Set by the caller before decoding: false leaves `rows` empty (a load that shows no point
    // views and writes no side files need not decode them).
    bool withRows = true;
};

// The text of rawpointdata.tmp: one line per row.
std::string ZoxSideText(const ZoxSideData& side);

// Return values of DecodeZox.
inline constexpr int ZoxNoHeader = -1;

// Decodes the bytes of a ZOX file into m (slots, header, result counts and means) and the side data.
// The raw records are also kept in m.rawRecords, so that a later write of this measurement carries
// its own records. Returns the number of slots that became valid (0 for an empty input) or
// ZoxNoHeader when the data hold no header record.
int DecodeZox(std::string_view data, PointMeasurement& m, ZoxSideData& side);

// True when the last decoding found a header record.
inline bool ZoxHeaderFound(const PointMeasurement& m) { return m.header.bytes[0] == 0xA6; }

// Side files rawpointdata.tmp and rawpointdata.bin in `folder` (created if missing); false when
// they could not be written. Nothing is written for an empty folder name.
bool WriteZoxSideFiles(const std::string& folder, const ZoxSideData& side);

struct ZoxWriteOptions {
    // Seconds added to every point's start and end time (asked for first when above 0).
    int timeCorrection = 0;
    // Converted Torvel data carry no raw or coefficient records.
    bool torvelOrigin = false;
    UserInterface* ui = nullptr;
    Translator translate;
};

// Return values of WriteZoxFile.
inline constexpr int ZoxWriteOk = 0;
inline constexpr int ZoxWriteCannotCreate = -2;
inline constexpr int ZoxWriteNoVerticals = -3;

// The file image: header updated from d (section and measurement method, coefficients, edges,
// spacing, water levels, carried values, start edge), one point record per point of slots
// 0..number of verticals, then, unless torvelOrigin, the measurement's raw records and one
// coefficient record per slot. Updates m.header as written.
std::string EncodeZox(PointMeasurement& m, const CDischarge& d, int timeCorrection, bool torvelOrigin);

// The bytes WriteZoxFile writes to path, after its question (time correction) and its check: a
// measurement without verticals gives nullopt, with the message naming path sent to options.ui.
// Writes nothing: a Torvel import read in memory decodes these bytes as they are.
std::optional<std::string> ZoxFileImage(const std::string& path, PointMeasurement& m, const CDischarge& d,
                                        const ZoxWriteOptions& options);

// Writes ZoxFileImage to path through a temporary file and a rename, so a failure never leaves a
// truncated measurement. A measurement without verticals leaves the file untouched.
int WriteZoxFile(const std::string& path, PointMeasurement& m, const CDischarge& d, const ZoxWriteOptions& options);

} // namespace fm
