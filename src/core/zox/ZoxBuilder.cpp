/*
 * Encodes ZOX records as byte strings. Each encoder fills a zeroed fixed-size array, writes the
 * four-byte frame (sync, kind, little-endian length) at its start, and puts the fields at their
 * offsets in little-endian order. Point and header records get a CRC sealed in by SealRecord. The
 * vertical information, coefficient and quality-check encoders write no CRC.
 */
#include "core/zox/ZoxBuilder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace fm::zox {

namespace {

// The length is stored as the caller gives it; it is not checked against the size of the buffer
// that follows.
void frame(uint8_t* r, uint8_t kind, uint16_t length) {
    r[0] = Sync;
    r[1] = kind;
    le::put<uint16_t>(r + 2, length);
}

// Copies the first n bytes of the array, all of them by default, into a string that may contain
// zero bytes.
template <size_t N>
std::string bytesOf(const std::array<uint8_t, N>& r, size_t n = N) {
    return std::string(reinterpret_cast<const char*>(r.data()), n);
}

} // namespace

std::string EncodePointRecord(const PointReading& p, int16_t vertical, uint8_t method, uint8_t kind) {
    using namespace point;
    // Zero-initialised, so every offset not written below stays 0 in the record.
    std::array<uint8_t, PointRecordSize> r{};
    uint8_t* b = r.data();
    frame(b, kind, static_cast<uint16_t>(PointRecordSize));
    le::put<int16_t>(b + Valid, p.valid);
    le::put<int16_t>(b + PointNr, p.pointNumber);
    le::put<int16_t>(b + Vertical, vertical);
    le::put<int16_t>(b + Carried10, p.carried10);
    le::put<int32_t>(b + Pressure, p.pressure);
    le::put<int32_t>(b + Carried16, p.carried16);
    le::put<int32_t>(b + PointDepth, p.pointDepth);
    le::put<int32_t>(b + WaterDepth, p.verticalDepth);
    le::put<int32_t>(b + WaterLevel, p.gaugeReading);
    le::put<int32_t>(b + Position, p.position);
    le::put<int32_t>(b + Vx, p.vx);
    le::put<int32_t>(b + Vy, p.vy);
    le::put<int32_t>(b + Std, p.stdVelocity);
    le::put<int16_t>(b + Snr1, p.snr1);
    le::put<int16_t>(b + Snr2, p.snr2);
    le::put<int16_t>(b + Temperature, p.temperature);
    b[Method] = method;
    b[Corr1] = p.correlation1;
    b[Corr2] = p.correlation2;
    b[Amp1] = p.amplitude1;
    b[Amp2] = p.amplitude2;
    le::put<uint32_t>(b + StartTime, p.startTime);
    le::put<uint32_t>(b + EndTime, p.endTime);
    // Sealing comes after every field is written, so the CRC is computed over the final bytes.
    SealRecord(b, Crc);
    return bytesOf(r);
}

std::string EncodeVerticalInfo(const VerticalInfoFields& f, uint16_t length) {
    using namespace info;
    std::array<uint8_t, VerticalInfoMaxSize> r{};
    uint8_t* b = r.data();
    frame(b, KindVerticalInfo, length);
    le::put<int16_t>(b + Vertical, f.vertical);
    // Copies at most NoteSize bytes and adds no terminator: a longer note is cut, and a shorter
    // one leaves zero bytes after it.
    std::memcpy(b + Note, f.note.data(), std::min(f.note.size(), NoteSize));
    le::put<int32_t>(b + Carried56, f.carried56);
    le::put<uint16_t>(b + Carried60, f.carried60);
    le::put<uint16_t>(b + MinSnr, f.minSnr);
    le::put<uint16_t>(b + MinCorrelation, f.minCorrelation);
    le::put<uint16_t>(b + MaxDischargePercent, f.maxDischargePercent);
    le::put<uint16_t>(b + MaxFlowAngle, f.maxFlowAngle);
    le::put<int32_t>(b + MaxSinglePointDepth, f.maxSinglePointDepth);
    le::put<uint16_t>(b + PointOffset, f.pointOffset);
    le::put<uint16_t>(b + IceBottom, f.iceBottom);
    le::put<uint16_t>(b + SensorOffset, f.sensorOffset);
    le::put<uint16_t>(b + SensorTopOffset, f.sensorTopOffset);
    // An explicit issueCount is stored even when it differs from the pairs written: issueCount 7
    // with 2 issues stores 7 but fills only 2 pairs.
    const int count = f.issueCount >= 0 ? f.issueCount : static_cast<int>(f.issues.size());
    le::put<uint16_t>(b + IssueCount, static_cast<uint16_t>(count));
    // At most 5 pairs are written, as two consecutive bytes each from the Issues offset; extra
    // issues are dropped.
    for (size_t i = 0; i < f.issues.size() && i < 5; ++i) {
        b[Issues + 2 * i] = f.issues[i].first;
        b[Issues + 2 * i + 1] = f.issues[i].second;
    }
    le::put<uint16_t>(b + MaxStd, f.maxStd);
    le::put<uint16_t>(b + IceThickness, f.iceThickness);
    le::put<int16_t>(b + Guidance, f.guidance);
    le::put<uint16_t>(b + Carried100, f.carried100);
    le::put<uint16_t>(b + SlushBottom, f.slushBottom);
    // Only the returned byte count is clamped; the length field keeps the requested value. Length
    // 20 returns the first 20 bytes, length 0 returns just the frame, and length 500 returns
    // VerticalInfoMaxSize bytes.
    return bytesOf(r, std::clamp<size_t>(length, FrameSize, VerticalInfoMaxSize));
}

// The vertical is stored at offset 4 and the coefficient as a little-endian double at offset 6,
// the same offsets the decoder reads.
std::string EncodeCoefficient(int16_t vertical, double coefficient) {
    std::array<uint8_t, CoefficientSize> r{};
    frame(r.data(), KindCoefficient, static_cast<uint16_t>(CoefficientSize));
    le::put<int16_t>(r.data() + 4, vertical);
    le::put<double>(r.data() + 6, coefficient);
    return bytesOf(r);
}

std::string EncodeQualityCheck(std::vector<uint8_t> image) {
    // A shorter image is padded with zeros and a longer one is cut; the frame then overwrites its
    // first four bytes.
    image.resize(QualityCheckSize);
    frame(image.data(), KindQualityCheck, static_cast<uint16_t>(QualityCheckSize));
    return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

// The header is taken by value, so the caller's copy keeps its old frame and CRC.
std::string EncodeHeader(PointHeader header) {
    frame(header.bytes.data(), KindHeader, static_cast<uint16_t>(PointHeader::Size));
    SealRecord(header.bytes.data(), PointHeader::OffCrc);
    return bytesOf(header.bytes);
}

} // namespace fm::zox
