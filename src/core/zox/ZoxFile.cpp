/*
 * Reads and writes ZOX point measurement files. DecodeZox scans the bytes for sync markers and
 * handles each framed record by kind: points, vertical information, coefficients and the header go
 * into the PointMeasurement slots, and display rows plus a binary copy of the side records go into
 * ZoxSideData. It then orders and excludes slots and computes means. EncodeZox refreshes the
 * header from CDischarge, writes each slot's stored points and, except for Torvel imports, the
 * side records kept in rawRecords and one coefficient record per slot. WriteZoxFile adds the
 * time-correction question and an atomic write.
 */
#include "core/zox/ZoxFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/model/CDischarge.h"
#include "core/zox/ZoxBuilder.h"
#include "core/zox/ZoxRecords.h"
#include "support/AtomicFile.h"
#include "support/Numbers.h"
#include "support/Paths.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

namespace {

using namespace zox;

template <typename T>
T at(const uint8_t* r, size_t offset) {
    return le::get<T>(r + offset);
}

// Rounds a position to whole hundredths, saturating; 12.34 gives 1234, so positions that differ
// only past the second decimal compare equal.
int64_t hundredths(float position) { return roundSat<int64_t>(static_cast<double>(position) * 100.0); }

// Running sums over the used points and the vertical information records.
struct Sums {
    // 64-bit sums, so adding many 32-bit velocities cannot overflow; snr adds each point's mean of
    // its two channels.
    int64_t vx = 0, vy = 0, snr = 0, temperature = 0;
    double ice = 0, slush = 0;
    int infoRecords = 0;
};

// Copies up to `want` bytes of the record at `pos` (frame included) into a zeroed buffer of `size`
// bytes; a record cut short by the end of the data keeps what is there. Returns the bytes taken.
size_t takeRecord(std::string_view data, size_t pos, size_t want, uint8_t* buffer, size_t size) {
    // Zeroing first means a record cut short by the end of the data reads as zeros past what was
    // there.
    std::memset(buffer, 0, size);
    // The caller guarantees pos < data.size(). For example, wanting 108 bytes with 60 left takes
    // 60, and the scan then reaches the end.
    const size_t n = std::min({want, size, data.size() - pos});
    std::memcpy(buffer, data.data() + pos, n);
    return n;
}

// Body bytes after the frame announced by a length field, capped at what the record can hold.
size_t bodyLength(uint16_t length, size_t recordSize) {
    // A length at or below the frame size gives an empty body, so the record advances by the frame
    // only.
    if (length <= FrameSize) return 0;
    // A length field larger than the record kind allows is capped; a vertical information record
    // never takes more than VerticalInfoMaxSize bytes.
    return std::min<size_t>(length - FrameSize, recordSize - FrameSize);
}

// Decodes one CRC-checked point record into the slot of its vertical number. An out-of-range
// vertical is ignored entirely. A slot still in state 2 switches to 1 the first time it gets a
// point and is counted in `valid`, which DecodeZox returns. `highest` tracks the largest vertical
// number seen.
void decodePoint(const uint8_t* r, PointMeasurement& m, ZoxSideData& side, Sums& sums, int& highest, int& valid) {
    using namespace point;
    const int16_t v = at<int16_t>(r, Vertical);
    if (v < 0 || v >= PointMeasurement::Slots) return;
    highest = std::max<int>(highest, v);
    PointVertical& slot = m.verticals[static_cast<size_t>(v)];
    if (slot.state == 2) {
        slot.state = 1;
        ++valid;
    }
    // Each point record overwrites the slot's number, position, depth, gauge and method, so the
    // last record of a vertical decides them.
    slot.number = v;
    slot.position = at<int32_t>(r, Position) / 1000.0f;
    slot.depth = at<int32_t>(r, WaterDepth) / 1000.0f;
    slot.gauge = at<int32_t>(r, WaterLevel) / 1000.0f;
    slot.method = at<uint8_t>(r, Method);
    const uint32_t start = at<uint32_t>(r, StartTime), end = at<uint32_t>(r, EndTime);
    // A firstTime of 0 counts as unset. The slot keeps the earliest start and latest end over all
    // its records, including unused points and those past the point limit.
    if (slot.firstTime == 0 || start < slot.firstTime) slot.firstTime = start;
    if (end > slot.lastTime) slot.lastTime = end;
    // On a full slot the times and geometry are still updated, but the point itself is dropped and
    // no side row is added.
    if (slot.pointCount >= PointVertical::MaxPoints) return;

    // Coefficient records follow the points in a file, so a new point resets what an earlier
    // coefficient record (or an edit) left in the slot.
    slot.edited = 0;
    slot.bottomCoefficient = 0;
    // The next free reading is filled even for an unused point; only valid == 1 advances
    // pointCount, so the next point overwrites an unused one.
    PointReading& p = slot.points[static_cast<size_t>(slot.pointCount)];
    p = PointReading{};
    p.valid = at<int16_t>(r, Valid);
    p.pointNumber = at<int16_t>(r, PointNr);
    p.verticalNumber = v;
    p.carried10 = at<int16_t>(r, Carried10);
    p.pressure = at<int32_t>(r, Pressure);
    p.carried16 = at<int32_t>(r, Carried16);
    p.verticalDepth = at<int32_t>(r, WaterDepth);
    p.gaugeReading = at<int32_t>(r, WaterLevel);
    p.position = at<int32_t>(r, Position);
    p.vy = at<int32_t>(r, Vy);
    p.snr1 = at<int16_t>(r, Snr1);
    p.snr2 = at<int16_t>(r, Snr2);
    p.temperature = at<int16_t>(r, Temperature);
    p.correlation1 = at<uint8_t>(r, Corr1);
    p.correlation2 = at<uint8_t>(r, Corr2);
    p.amplitude1 = at<uint8_t>(r, Amp1);
    p.amplitude2 = at<uint8_t>(r, Amp2);
    p.startTime = start;
    p.endTime = end;

    int32_t vx = at<int32_t>(r, Vx), vy = p.vy;
    // If either component is at or above BadVelocity, both become 0 for the sums and the side row.
    if (vx >= BadVelocity || vy >= BadVelocity) vx = vy = 0;
    // A point whose valid value is 0 is listed with its point number negated.
    if (side.withRows) side.rows.push_back(PointRecordRow(r, p.valid == 0 ? -p.pointNumber : p.pointNumber, vx, vy));

    // Only points with valid == 1 get their depth, vx and standard deviation, and only they count
    // toward the means.
    if (p.valid != 1) return;
    p.pointDepth = at<int32_t>(r, PointDepth);
    p.vx = vx;
    p.stdVelocity = at<int32_t>(r, Std);
    ++slot.pointCount;
    ++m.result.points;
    sums.vx += vx;
    sums.vy += vy;
    // Integer halving per point: SNR values of 7 and 8 add 7.
    sums.snr += (p.snr1 + p.snr2) / 2;
    sums.temperature += p.temperature;
}

// Copies the whole zeroed buffer into the slot but records only the bytes actually taken as its
// length. An out-of-range vertical still goes to the rows and the binary copy. Slush thickness
// counts only when the slush bottom lies below the ice bottom; an ice bottom of 0.4 and a slush
// bottom of 0.7 add 0.3.
void decodeVerticalInfo(const uint8_t* r, size_t length, PointMeasurement& m, ZoxSideData& side, Sums& sums) {
    const int16_t v = at<int16_t>(r, info::Vertical);
    if (v >= 0 && v < PointMeasurement::Slots) {
        PointVertical& slot = m.verticals[static_cast<size_t>(v)];
        slot.iceThickness = at<uint16_t>(r, info::IceThickness) / 1000.0f;
        slot.iceBottomDepth = at<uint16_t>(r, info::IceBottom) / 1000.0f;
        slot.slushBottomDepth = at<uint16_t>(r, info::SlushBottom) / 1000.0f;
        std::memcpy(slot.infoRecord.data(), r, VerticalInfoMaxSize);
        slot.infoRecordLength = static_cast<uint16_t>(length);
        sums.ice += slot.iceThickness;
        if (slot.slushBottomDepth > slot.iceBottomDepth) sums.slush += slot.slushBottomDepth - slot.iceBottomDepth;
        ++sums.infoRecords;
    }
    if (side.withRows) side.rows.push_back(VerticalInfoRow(r));
    // Exactly the bytes taken are appended; via rawRecords they are written back unchanged by
    // EncodeZox.
    side.binary.append(reinterpret_cast<const char*>(r), length);
}

// Re-measured verticals: of two neighbours at the same hundredth of position, the one measured
// earlier is excluded. Then points are ordered by depth and unusable slots excluded.
void settleSlots(PointMeasurement& m, int highest) {
    // Slots 0..highest are sorted by position, stably, so equal positions keep their vertical
    // order. Afterwards a slot's index no longer equals its vertical number, which is why the
    // writer uses slot.number.
    auto first = m.verticals.begin(), last = m.verticals.begin() + highest + 1;
    std::stable_sort(first, last, [](const PointVertical& a, const PointVertical& b) { return a.position < b.position; });
    for (int i = 0; i < highest; ++i) {
        PointVertical& a = m.verticals[static_cast<size_t>(i)];
        PointVertical& b = m.verticals[static_cast<size_t>(i + 1)];
        // Only neighbours after the sort are compared. Positions 5.001 and 5.004 both round to 500
        // hundredths, so the earlier-measured slot is excluded; with equal first times the lower
        // index is excluded.
        if (std::llabs(hundredths(a.position) - hundredths(b.position)) < 1) {
            if (b.firstTime < a.firstTime)
                b.state = 0;
            else
                a.state = 0;
        }
    }
    for (int i = 0; i <= highest; ++i) {
        PointVertical& slot = m.verticals[static_cast<size_t>(i)];
        auto pb = slot.points.begin(), pe = slot.points.begin() + slot.pointCount;
        // Only the counted points are sorted, shallowest pointDepth first.
        std::stable_sort(pb, pe, [](const PointReading& a, const PointReading& b) { return a.pointDepth < b.pointDepth; });
        const bool anyUsed = std::any_of(pb, pe, [](const PointReading& p) { return p.valid == 1; });
        if (!anyUsed || slot.depth < 0 || slot.pointCount == 0) slot.state = 0;
    }
}

} // namespace

// Resets the measurement and side data first, so a read with no usable records leaves nothing from
// a previous file. Returns 0 for empty data, ZoxNoHeader when no header record was found, and
// otherwise the count of slots that moved out of state 2.
int DecodeZox(std::string_view data, PointMeasurement& m, ZoxSideData& side) {
    m.InitialiseSlots();
    m.header.bytes[0] = 0;
    m.result.points = 0;
    m.result.verticals = 0;
    m.result.meanSnr = m.result.meanTemperature = m.result.meanFlowAngle = 0;
    m.result.meanIceThickness = m.result.meanSlushThickness = 0;
    side.rows.clear();
    side.binary.clear();
    m.rawRecords.clear();
    if (data.empty()) return 0;

    Sums sums;
    int highest = 0, valid = 0;
    bool headerFound = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    size_t pos = 0;
    while (pos < data.size()) {
        // Bytes other than a sync byte are skipped one at a time, so stray data between records is
        // passed over.
        if (bytes[pos] != Sync) {
            ++pos;
            continue;
        }
        // Fewer bytes left than a frame ends the scan.
        if (data.size() - pos < FrameSize) break;
        const uint8_t kind = bytes[pos + 1];
        // Only the quality-check, vertical information and coefficient cases use this length
        // field; point and header records are read at their fixed sizes.
        const uint16_t length = at<uint16_t>(bytes + pos, 2);
        switch (kind) {
        case KindPoint:
        case KindSample: {
            if (data.size() - pos < PointRecordSize) {
                pos = data.size(); // a record cut off by the end of the file cannot pass its CRC
                break;
            }
            const uint8_t* r = bytes + pos;
            // The position advances past the whole record before the CRC check, so a record that
            // fails is dropped whole and the scan resumes after it.
            pos += PointRecordSize;
            if (!CrcMatches(r, point::Crc)) break;
            if (kind == KindPoint) {
                decodePoint(r, m, side, sums, highest, valid);
            } else {
                // Sample records are not decoded into slots; they are kept only as a row and in
                // the binary copy.
                if (side.withRows) side.rows.push_back(SampleRecordRow(r));
                side.binary.append(reinterpret_cast<const char*>(r), PointRecordSize);
            }
            break;
        }
        case KindQualityCheck: {
            std::array<uint8_t, QualityCheckSize> r;
            // Not CRC-checked; the binary copy always gets the full QualityCheckSize bytes,
            // zero-padded when the record was cut short.
            pos += takeRecord(data, pos, FrameSize + bodyLength(length, QualityCheckSize), r.data(), r.size());
            if (side.withRows) side.rows.push_back(QualityCheckRow(r.data()));
            side.binary.append(reinterpret_cast<const char*>(r.data()), r.size());
            break;
        }
        case KindVerticalInfo: {
            std::array<uint8_t, VerticalInfoMaxSize> r;
            const size_t n = takeRecord(data, pos, FrameSize + bodyLength(length, VerticalInfoMaxSize), r.data(), r.size());
            pos += n;
            decodeVerticalInfo(r.data(), n, m, side, sums);
            break;
        }
        case KindCoefficient: {
            std::array<uint8_t, CoefficientSize> r;
            pos += takeRecord(data, pos, FrameSize + bodyLength(length, CoefficientSize), r.data(), r.size());
            // The vertical is read at offset 4 and the double at offset 6, then stored as a float.
            // Coefficient records are not kept in the binary copy, because EncodeZox writes them
            // again from the slots.
            const int16_t v = at<int16_t>(r.data(), 4);
            if (v >= 0 && v < PointMeasurement::Slots)
                m.verticals[static_cast<size_t>(v)].bottomCoefficient = static_cast<float>(at<double>(r.data(), 6));
            break;
        }
        case KindHeader: {
            // The header is read at its fixed size whatever its length field says; a later header
            // record overwrites an earlier one.
            pos += takeRecord(data, pos, PointHeader::Size, m.header.bytes.data(), PointHeader::Size);
            headerFound = true;
            break;
        }
        default:
            // An unknown kind skips only its frame; the sync search then continues from there.
            pos += FrameSize; // unknown kind: look for the next record after its frame
            break;
        }
    }
    // rawRecords gets the side records even when no header was found.
    m.rawRecords = side.binary;
    if (!headerFound) {
        m.header.bytes[0] = 0;
        return ZoxNoHeader;
    }

    // The means below come from the sums gathered while decoding, so they do not depend on which
    // slots settleSlots excludes.
    settleSlots(m, highest);

    const int used = m.result.points;
    if (used > 0) {
        // With 10 used points, an SNR sum of 1500 gives 15.0 and a temperature sum of 2000 gives
        // 2.0. The flow angle comes from the mean vy and vx, passed in that order.
        m.result.meanSnr = static_cast<float>(static_cast<double>(sums.snr) / used * 0.1);
        m.result.meanTemperature = static_cast<float>(static_cast<double>(sums.temperature) / used * 0.01);
        m.result.meanFlowAngle = static_cast<float>(
            zox::FlowAngleDegrees(static_cast<double>(sums.vy) / used, static_cast<double>(sums.vx) / used));
    }
    // These are averaged over vertical information records, not verticals; a record with no slush
    // adds 0 but still counts.
    if (sums.infoRecords > 0) {
        m.result.meanIceThickness = static_cast<float>(sums.ice / sums.infoRecords);
        m.result.meanSlushThickness = static_cast<float>(sums.slush / sums.infoRecords);
    }
    // The slot at index 0, which after the sort holds the smallest position, is always excluded.
    m.verticals[0].state = 0;
    // This is the highest vertical number seen, not a count of verticals; with no points it stays
    // 0.
    m.result.verticals = highest;
    PointHeader& h = m.header;
    // The edges are swapped so that the first is never beyond the last; a first edge at 12000 with
    // a last at 2000 becomes 2000 and 12000.
    if (h.lastEdgePosition() < h.firstEdgePosition()) {
        const int32_t e1 = h.firstEdgePosition();
        h.set<int32_t>(PointHeader::OffFirstEdgePosition, h.lastEdgePosition());
        h.set<int32_t>(PointHeader::OffLastEdgePosition, e1);
    }
    return valid;
}

std::string ZoxSideText(const ZoxSideData& side) {
    std::string text;
    for (const zox::SideRow& row : side.rows) text += zox::SideLine(row);
    return text;
}

// An empty folder writes nothing and succeeds. Both files are attempted even if the first fails,
// and the result is true only when both were written.
bool WriteZoxSideFiles(const std::string& folder, const ZoxSideData& side) {
    if (folder.empty()) return true;
    if (!makeDirectories(folder)) return false;
    const bool text = writeFileAtomic(JoinPath(folder, "rawpointdata.tmp"), ZoxSideText(side)).ok;
    const bool binary = writeFileAtomic(JoinPath(folder, "rawpointdata.bin"), side.binary).ok;
    return text && binary;
}

namespace {

// Rounds to thousandths as an int, so 2.5 gives 2500.
int32_t thousandths(float value) { return roundInt(static_cast<double>(value) * 1000.0); }

// Rewrites the frame and the fields taken from CDischarge, then reseals the CRC; other header
// bytes keep what was decoded. The coefficients are scaled by 1000 and saturated to uint16, so
// 0.85 is stored as 850.
void updateHeader(PointHeader& h, const CDischarge& d) {
    using H = PointHeader;
    const TarvoConfiguration& c = d.config;
    h.bytes[H::OffSync] = Sync;
    h.bytes[H::OffKind] = KindHeader;
    h.set<uint16_t>(H::OffLength, static_cast<uint16_t>(H::Size));
    h.set<int16_t>(H::OffSectionMethod, d.measurement.sectionMethod);
    h.set<int16_t>(H::OffMeasurementMethod, d.measurement.measurementMethod);
    h.set<uint16_t>(H::OffSurfaceCoefficient, roundSat<uint16_t>(d.measurement.surfaceCoefficient * 1000.0));
    h.set<uint16_t>(H::OffIceCoefficient, roundSat<uint16_t>(d.measurement.iceCoefficient * 1000.0));
    h.set<int32_t>(H::OffFirstEdgePosition, thousandths(c.edge1Position));
    h.set<int32_t>(H::OffFirstEdgeDepth, thousandths(c.edge1Depth));
    h.set<int32_t>(H::OffFirstEdgeFactor, thousandths(c.edge1Factor));
    h.set<int32_t>(H::OffLastEdgePosition, thousandths(c.edge2Position));
    h.set<int32_t>(H::OffLastEdgeDepth, thousandths(c.edge2Depth));
    h.set<int32_t>(H::OffLastEdgeFactor, thousandths(c.edge2Factor));
    h.set<int32_t>(H::OffSpacing, thousandths(c.spacing));
    h.set<int32_t>(H::OffWaterLevelStart, thousandths(c.waterLevel1));
    h.set<int32_t>(H::OffWaterLevelEnd, thousandths(c.waterLevel2));
    h.set<int32_t>(H::OffCarried196, thousandths(c.carried36));
    h.set<uint16_t>(H::OffCarriedSetting234, roundSat<uint16_t>(c.setting76));
    h.set<int16_t>(H::OffStartEdge, c.startEdge);
    SealRecord(h.bytes.data(), H::OffCrc);
}

// The reading is taken by value, so the slot's stored point is not changed. An edited slot
// supplies its own depth, gauge and position; if that slot is excluded (state 0) its depth is
// stored negated, so 1.25 becomes -1250.
void appendPoint(std::string& out, const PointVertical& slot, PointReading p, int timeCorrection) {
    if (slot.edited != 0) {
        p.verticalDepth = thousandths(slot.depth);
        if (slot.state == 0) p.verticalDepth = -p.verticalDepth;
        p.gaugeReading = thousandths(slot.gauge);
        p.position = thousandths(slot.position);
    }
    // The correction is added in unsigned arithmetic, so a negative value wraps and subtracts;
    // only a positive one is asked about in ZoxFileImage.
    p.startTime += static_cast<uint32_t>(timeCorrection);
    p.endTime += static_cast<uint32_t>(timeCorrection);
    // The slot's own vertical number: slots are ordered by position after decoding, and the
    // information and coefficient records refer to vertical numbers.
    out += EncodePointRecord(p, slot.number, slot.method);
}

// Clamps the highest vertical number into a valid slot index, so a 0 or an out-of-range count
// cannot index past the array.
int lastSlot(const PointMeasurement& m) { return std::clamp(m.result.verticals, 0, PointMeasurement::Slots - 1); }

} // namespace

// Changes m.header. Points go out slot by slot in slot order, which after decoding is position
// order. The kept side records and the coefficients follow the points, the order in which the
// decoder resets coefficients on new points.
std::string EncodeZox(PointMeasurement& m, const CDischarge& d, int timeCorrection, bool torvelOrigin) {
    updateHeader(m.header, d);
    std::string out(reinterpret_cast<const char*>(m.header.bytes.data()), PointHeader::Size);
    const int n = lastSlot(m);
    for (int i = 0; i <= n; ++i) {
        const PointVertical& slot = m.verticals[static_cast<size_t>(i)];
        // pointCount is clamped to 0..MaxPoints, so a corrupted count cannot read past the points
        // array.
        const int count = std::clamp<int>(slot.pointCount, 0, PointVertical::MaxPoints);
        for (int k = 0; k < count; ++k) appendPoint(out, slot, slot.points[static_cast<size_t>(k)], timeCorrection);
    }
    // A Torvel import gets neither side records nor coefficient records.
    if (!torvelOrigin) {
        out += m.rawRecords;
        for (int i = 0; i <= n; ++i) {
            const PointVertical& slot = m.verticals[static_cast<size_t>(i)];
            out += EncodeCoefficient(slot.number, static_cast<double>(slot.bottomCoefficient));
        }
    }
    return out;
}

std::optional<std::string> ZoxFileImage(const std::string& path, PointMeasurement& m, const CDischarge& d,
                                        const ZoxWriteOptions& options) {
    // The correction is asked about only when it is positive and a UI is present; No drops it, and
    // without a UI it is applied without asking.
    int correction = options.timeCorrection;
    if (correction > 0 && options.ui &&
        options.ui->ask(MessageKind::Warning, "Warning", "Apply Time correction ?", {Answer::Yes, Answer::No}) !=
            Answer::Yes)
        correction = 0;
    // The time question comes before this check. With fewer than one vertical nothing is encoded,
    // and the error is shown only when there is a UI.
    if (m.result.verticals < 1) {
        if (options.ui)
            options.ui->message(MessageKind::Error, "Error",
                                cp1252ToUtf8(options.translate("ErrorReadingVerticals",
                                                               "Error while reading verticals data in:\r\n")) +
                                    path);
        return std::nullopt;
    }
    return EncodeZox(m, d, correction, options.torvelOrigin);
}

// Returns ZoxWriteNoVerticals, ZoxWriteCannotCreate or ZoxWriteOk. Once the verticals check
// passes, m's header has been refreshed even if the write then fails.
int WriteZoxFile(const std::string& path, PointMeasurement& m, const CDischarge& d, const ZoxWriteOptions& options) {
    const std::optional<std::string> image = ZoxFileImage(path, m, d, options);
    if (!image) return ZoxWriteNoVerticals;
    if (const WriteResult written = writeFileAtomic(path, *image); !written) {
        // The system's reason ("No space left on device", "Read-only file system", ...).
        if (options.ui) options.ui->message(MessageKind::Error, "Error", written.error);
        return ZoxWriteCannotCreate;
    }
    return ZoxWriteOk;
}

} // namespace fm
