#pragma once
// Record encoders of the ZOX format: what the writer, the sample generator, the tests and the
// benchmarks use to produce framed records.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/model/PointMeasurement.h"
#include "core/zox/ZoxRecords.h"

namespace fm::zox {

// Kind-16 point record (or, with kind 17, a raw sample record: carried10 = battery voltage x 10,
// verticalDepth = sound speed x 10, carried16 = displayed velocity). The CRC is filled in.
std::string EncodePointRecord(const PointReading& p, int16_t vertical, uint8_t method, uint8_t kind = KindPoint);

// Fields of a vertical information record (kind 4); values in thousandths where the format says so.
struct VerticalInfoFields {
    int16_t vertical = 0;
    std::string note;              // at most 50 bytes are stored; 50 leaves no terminator
    int32_t carried56 = 0;
    uint16_t carried60 = 0;
    uint16_t minSnr = 0;
    uint16_t minCorrelation = 0;
    uint16_t maxDischargePercent = 0;
    uint16_t maxFlowAngle = 0;
    int32_t maxSinglePointDepth = 0;
    uint16_t pointOffset = 0;
    uint16_t iceBottom = 0;
    uint16_t sensorOffset = 0;
    uint16_t sensorTopOffset = 0;
    std::vector<std::pair<uint8_t, uint8_t>> issues; // issue kind, action code (at most 5 stored)
    int issueCount = -1;           // stored count; -1 = the number of issues
    uint16_t maxStd = 0;
    uint16_t iceThickness = 0;
    int16_t guidance = 1;
    uint16_t carried100 = 0;
    uint16_t slushBottom = 0;
};
// The record holds `length` bytes (at least the frame, at most 108) whatever its length field says.
std::string EncodeVerticalInfo(const VerticalInfoFields& f, uint16_t length = VerticalInfoMaxSize);

std::string EncodeCoefficient(int16_t vertical, double coefficient);

// Kind-3 record from its 82-byte image (frame bytes are set here).
std::string EncodeQualityCheck(std::vector<uint8_t> image);

// The header with sync, kind, length and CRC set.
std::string EncodeHeader(PointHeader header);

} // namespace fm::zox
