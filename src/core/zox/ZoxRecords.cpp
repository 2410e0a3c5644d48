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

double milli(const uint8_t* r, size_t offset) { return at<int32_t>(r, offset) / 1000.0; }
long stamp(const uint8_t* r, size_t offset) { return static_cast<long>(at<uint32_t>(r, offset)); }

} // namespace

void SealRecord(uint8_t* record, size_t length) { le::put<uint16_t>(record + length, CalcCrc16(record, length)); }

bool CrcMatches(const uint8_t* record, size_t length) {
    return CalcCrc16(record, length) == le::get<uint16_t>(record + length);
}

double FlowAngleDegrees(double across, double along) {
    if (across == 0 && along == 0) return 0;
    return std::atan2(across, along) * 57.29577951;
}

std::string PointRecordLine(const uint8_t* r, int pointNr, int32_t vx, int32_t vy) {
    using namespace point;
    return strf("%2d,T%10ld,T%10ld,%2d,%3d,M%6.3f,M%6.3f,M%6.3f,%4.1f,%3d,%3d,%4.1f,%4.1f,%3d,%3d,%6.1f,%4.1f,M%6.3f\r\n",
                16, stamp(r, StartTime), stamp(r, EndTime), pointNr, at<int16_t>(r, Vertical), milli(r, PointDepth),
                vx / 1000.0, vy / 1000.0, FlowAngleDegrees(vy, vx), at<uint8_t>(r, Amp1), at<uint8_t>(r, Amp2),
                at<int16_t>(r, Snr1) * 0.1, at<int16_t>(r, Snr2) * 0.1, at<uint8_t>(r, Corr1), at<uint8_t>(r, Corr2),
                at<int32_t>(r, Pressure) * 0.0001, at<int16_t>(r, Temperature) * 0.01, milli(r, Std));
}

std::string SampleRecordLine(const uint8_t* r) {
    using namespace point;
    const int32_t vx = at<int32_t>(r, Vx), vy = at<int32_t>(r, Vy);
    return strf("%2d,T%10ld,%2d,%3d,M%6.3f,M%6.3f,M%6.3f,%4.1f,%3d,%3d,%4.1f,%4.1f,%3d,%3d,%6.1f,%4.1f,M%5.1f,%4.1f,M%6.3f\r\n",
                17, stamp(r, EndTime), at<int16_t>(r, PointNr), at<int16_t>(r, Vertical), milli(r, PointDepth),
                vx / 1000.0, vy / 1000.0, FlowAngleDegrees(vy, vx), at<uint8_t>(r, Amp1), at<uint8_t>(r, Amp2),
                at<int16_t>(r, Snr1) * 0.1, at<int16_t>(r, Snr2) * 0.1, at<uint8_t>(r, Corr1), at<uint8_t>(r, Corr2),
                at<int32_t>(r, Pressure) * 0.0001, at<int16_t>(r, Temperature) * 0.01,
                at<int32_t>(r, WaterDepth) * 0.1, at<int16_t>(r, Carried10) * 0.1, milli(r, Carried16));
}

std::string VerticalInfoNote(const uint8_t* r) {
    const char* note = reinterpret_cast<const char*>(r + info::Note);
    size_t n = 0;
    while (n < NoteSize && note[n] != 0) ++n;
    return std::string(note, n);
}

std::string VerticalInfoLine(const uint8_t* r) {
    using namespace info;
    auto u16 = [r](size_t o) { return static_cast<int>(at<uint16_t>(r, o)); };
    auto u16milli = [r](size_t o) { return at<uint16_t>(r, o) / 1000.0; };
    return strf("%2d,%3d,\"%s\",%6.3f,%2d,%d,%d,%d,%d,%6.3f,%6.3f,%6.3f,,%6.3f,%6.3f,%6.3f\r\n", 4,
                at<int16_t>(r, Vertical), VerticalInfoNote(r).c_str(), milli(r, Carried56), u16(Carried60),
                u16(MinSnr), u16(MinCorrelation), u16(MaxDischargePercent), u16(MaxFlowAngle),
                milli(r, MaxSinglePointDepth), u16milli(PointOffset), u16milli(SensorOffset), u16milli(IceThickness),
                u16milli(IceBottom), u16milli(SlushBottom));
}

std::string QualityCheckLine(const uint8_t* r) {
    auto i16 = [r](size_t o) { return static_cast<int>(at<int16_t>(r, o)); };
    auto u8 = [r](size_t o) { return static_cast<int>(at<uint8_t>(r, o)); };
    auto u16 = [r](size_t o) { return static_cast<int>(at<uint16_t>(r, o)); };
    return strf("%2d,T%10ld,T%10ld,%4d,%4d,M%6.3f,M%6.3f,%3d,%3d,%4.1f,%4.1f,%3d,%3d,%6.1f,%4.1f,M%6.1f,%4.1f,%3d,%3d,"
                "M%6.3f,%3d,%4.1f,M%6.3f,%3d,%4.1f,%d,M%6.3f\r\n",
                3, stamp(r, 42), stamp(r, 46), i16(4), i16(6), milli(r, 16), milli(r, 20), u8(38), u8(39),
                i16(28) * 0.1, i16(30) * 0.1, u8(36), u8(37), at<int32_t>(r, 8) * 0.0001, i16(32) * 0.01,
                milli(r, 12), i16(34) * 0.1, u8(40), u8(41), milli(r, 24), u16(50), i16(52) * 0.1, milli(r, 54),
                i16(58), FlowAngleDegrees(at<int32_t>(r, 20), at<int32_t>(r, 16)), u16(64), u16(60) * 0.001);
}

} // namespace fm::zox
