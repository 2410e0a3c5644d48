/*
 * Works on raw little-endian ZOX records. It seals and checks their CRC, computes flow angles, and
 * turns point, sample, vertical-info and quality-check records into typed SideRows. Each row
 * builder starts with the record's code (16, 17, 4 or 3), then reads fields at fixed offsets and
 * scales them. SideLine formats a row as one comma-separated, CRLF-ended line of rawpointdata.tmp,
 * and the Line functions simply join the two steps.
 */
#include "core/zox/ZoxRecords.h"

#include <cmath>

#include "core/model/ByteOrder.h"
#include "support/Crc.h"
#include "support/Format.h"

namespace fm::zox {

namespace {

template <typename T>
T at(const uint8_t* r, size_t offset) {
    return le::get<T>(r + offset);
}

// Signed 32-bit thousandths: 1500 becomes 1.5.
double milli(const uint8_t* r, size_t offset) { return at<int32_t>(r, offset) / 1000.0; }
// Unsigned 32-bit seconds, widened to long for the Time field.
long stamp(const uint8_t* r, size_t offset) { return static_cast<long>(at<uint32_t>(r, offset)); }

} // namespace

// The CRC-16 of the first length bytes is stored little-endian in the two bytes after them, so the
// buffer needs length + 2 bytes. CrcMatches recomputes it and compares.
void SealRecord(uint8_t* record, size_t length) { le::put<uint16_t>(record + length, CalcCrc16(record, length)); }

bool CrcMatches(const uint8_t* record, size_t length) {
    return CalcCrc16(record, length) == le::get<uint16_t>(record + length);
}

// Converts radians to degrees (180/π); for example, across 1 and along 1 give 45. A zero vector
// returns 0.
double FlowAngleDegrees(double across, double along) {
    if (across == 0 && along == 0) return 0;
    return std::atan2(across, along) * 57.29577951;
}

namespace {

using Type = SideValue::Type;

SideValue integer(const char* format, long value) { return {Type::Integer, format, value, 0}; }
SideValue number(const char* format, double value) { return {Type::Number, format, 0, value}; }
SideValue length(const char* format, double value) { return {Type::Length, format, 0, value}; }
SideValue instant(long seconds) { return {Type::Time, "", seconds, 0}; }

} // namespace

// A Time value prints "T" and the seconds right-aligned in ten columns, and a Length value is
// prefixed with "M". Note quotes row.note, and Blank yields an empty field between commas.
std::string SideField(const SideRow& row, const SideValue& value) {
    switch (value.type) {
    case Type::Integer: return strf(value.format, static_cast<int>(value.integer));
    case Type::Number: return strf(value.format, value.number);
    case Type::Time: return strf("T%10ld", value.integer);
    case Type::Length: return "M" + strf(value.format, value.number);
    case Type::Note: return "\"" + row.note + "\"";
    case Type::Blank: break;
    }
    return std::string();
}

std::string SideLine(const SideRow& row) {
    std::string line;
    for (size_t i = 0; i < row.values.size(); ++i) {
        if (i > 0) line += ',';
        line += SideField(row, row.values[i]);
    }
    return line + "\r\n";
}

namespace {

// The fields that point and sample records share, from the vertical to the temperature.
void appendSignalFields(std::vector<SideValue>& v, const uint8_t* r, int32_t vx, int32_t vy) {
    using namespace point;
    // vx and vy come from the caller so the point record can supply its own values. The angle uses
    // vy as across and vx as along. SNR is in tenths, pressure in ten-thousandths and temperature
    // in hundredths.
    v.insert(v.end(),
             {integer("%3d", at<int16_t>(r, Vertical)), length("%6.3f", milli(r, PointDepth)),
              length("%6.3f", vx / 1000.0), length("%6.3f", vy / 1000.0), number("%4.1f", FlowAngleDegrees(vy, vx)),
              integer("%3d", at<uint8_t>(r, Amp1)), integer("%3d", at<uint8_t>(r, Amp2)),
              number("%4.1f", at<int16_t>(r, Snr1) * 0.1), number("%4.1f", at<int16_t>(r, Snr2) * 0.1),
              integer("%3d", at<uint8_t>(r, Corr1)), integer("%3d", at<uint8_t>(r, Corr2)),
              number("%6.1f", at<int32_t>(r, Pressure) * 0.0001),
              number("%4.1f", at<int16_t>(r, Temperature) * 0.01)});
}

} // namespace

SideRow PointRecordRow(const uint8_t* r, int pointNr, int32_t vx, int32_t vy) {
    using namespace point;
    // 4 leading values, 13 signal fields and Std make 18, which matches the reserve.
    SideRow row{KindPoint, {}, {}};
    row.values.reserve(18);
    row.values = {integer("%2d", 16), instant(stamp(r, StartTime)), instant(stamp(r, EndTime)), integer("%2d", pointNr)};
    appendSignalFields(row.values, r, vx, vy);
    row.values.push_back(length("%6.3f", milli(r, Std)));
    return row;
}

SideRow SampleRecordRow(const uint8_t* r) {
    using namespace point;
    // 3 leading values, 13 signal fields and 3 trailing ones make 19.
    SideRow row{KindSample, {}, {}};
    row.values.reserve(19);
    row.values = {integer("%2d", 17), instant(stamp(r, EndTime)), integer("%2d", at<int16_t>(r, PointNr))};
    appendSignalFields(row.values, r, at<int32_t>(r, Vx), at<int32_t>(r, Vy));
    row.values.insert(row.values.end(), {length("%5.1f", at<int32_t>(r, WaterDepth) * 0.1),
                                         number("%4.1f", at<int16_t>(r, Carried10) * 0.1),
                                         length("%6.3f", milli(r, Carried16))});
    return row;
}

// The note ends at the first zero byte or after NoteSize bytes, whichever comes first.
std::string VerticalInfoNote(const uint8_t* r) {
    const char* note = reinterpret_cast<const char*>(r + info::Note);
    size_t n = 0;
    while (n < NoteSize && note[n] != 0) ++n;
    return std::string(note, n);
}

SideRow VerticalInfoRow(const uint8_t* r) {
    using namespace info;
    auto u16 = [r](size_t o) { return integer("%d", at<uint16_t>(r, o)); };
    auto u16milli = [r](size_t o) { return number("%6.3f", at<uint16_t>(r, o) / 1000.0); };
    // The Note placeholder is filled from row.note by SideField, and the Blank value leaves one
    // empty column.
    return {KindVerticalInfo,
            {integer("%2d", 4), integer("%3d", at<int16_t>(r, Vertical)), SideValue{Type::Note, "", 0, 0},
             number("%6.3f", milli(r, Carried56)), integer("%2d", at<uint16_t>(r, Carried60)), u16(MinSnr),
             u16(MinCorrelation), u16(MaxDischargePercent), u16(MaxFlowAngle), number("%6.3f", milli(r, MaxSinglePointDepth)),
             u16milli(PointOffset), u16milli(SensorOffset), SideValue{Type::Blank, "", 0, 0}, u16milli(IceThickness),
             u16milli(IceBottom), u16milli(SlushBottom)},
            VerticalInfoNote(r)};
}

SideRow QualityCheckRow(const uint8_t* r) {
    auto i16 = [r](size_t o) { return at<int16_t>(r, o); };
    auto u8 = [r](size_t o) { return integer("%3d", at<uint8_t>(r, o)); };
    // Reads at fixed numeric offsets; the flow angle uses the same values listed as lengths from
    // offsets 20 and 16.
    return {KindQualityCheck,
            {integer("%2d", 3), instant(stamp(r, 42)), instant(stamp(r, 46)), integer("%4d", i16(4)), integer("%4d", i16(6)),
             length("%6.3f", milli(r, 16)), length("%6.3f", milli(r, 20)), u8(38), u8(39), number("%4.1f", i16(28) * 0.1),
             number("%4.1f", i16(30) * 0.1), u8(36), u8(37), number("%6.1f", at<int32_t>(r, 8) * 0.0001),
             number("%4.1f", i16(32) * 0.01), length("%6.1f", milli(r, 12)), number("%4.1f", i16(34) * 0.1), u8(40),
             u8(41), length("%6.3f", milli(r, 24)), integer("%3d", at<uint16_t>(r, 50)), number("%4.1f", i16(52) * 0.1),
             length("%6.3f", milli(r, 54)), integer("%3d", i16(58)),
             number("%4.1f", FlowAngleDegrees(at<int32_t>(r, 20), at<int32_t>(r, 16))),
             integer("%d", at<uint16_t>(r, 64)), length("%6.3f", at<uint16_t>(r, 60) * 0.001)},
            {}};
}

std::string PointRecordLine(const uint8_t* r, int pointNr, int32_t vx, int32_t vy) {
    return SideLine(PointRecordRow(r, pointNr, vx, vy));
}
std::string SampleRecordLine(const uint8_t* r) { return SideLine(SampleRecordRow(r)); }
std::string VerticalInfoLine(const uint8_t* r) { return SideLine(VerticalInfoRow(r)); }
std::string QualityCheckLine(const uint8_t* r) { return SideLine(QualityCheckRow(r)); }

} // namespace fm::zox
