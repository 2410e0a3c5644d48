/*
 * Test fixture that assembles a ZOX byte stream from a header and appended point records, with
 * chainable setters that each return the builder. Header fields are filled in the constructor with
 * fixed values and can be changed later through the setters or header(). Each vertical() call
 * appends encoded records to the body, and raw() appends arbitrary bytes, so the order of calls is
 * the order of records. bytes() joins the encoded header and the body at the end, so header
 * changes made after records were added still apply.
 */
#pragma once
// Builds small ZOX files for the tests: a header with edges and methods, then verticals of points.
#include <cmath>
#include <string>
#include <vector>

#include "core/zox/ZoxBuilder.h"

namespace fm::test {

// Only depth and vx must be given; the other fields have defaults shared by every point.
struct TestPoint {
    double depth;       // sensor depth below the surface
    double vx;
    double std = 0.02;
    int valid = 1;
    double vy = 0;
    int snr = 250;      // 0.1 dB
    int correlation = 80;
    int temperature = 1250;
};

class ZoxTestFile {
public:
    // Default edges sit at positions 0 and 20 with depth 0.5 and factor 0.7; any edges() call
    // replaces them.
    ZoxTestFile() {
        header_.set<uint16_t>(PointHeader::OffFirmwareVersion, 1234);
        header_.setText(PointHeader::OffInstrumentId, PointHeader::InstrumentIdLength, "ZOX-V2  001234 ");
        header_.setText(PointHeader::OffOperator, PointHeader::OperatorLength, "J. Tester");
        header_.set<uint16_t>(PointHeader::OffIceCoefficient, 890);
        header_.set<uint16_t>(PointHeader::OffSurfaceCoefficient, 870);
        header_.set<int16_t>(PointHeader::OffQuality, 2);
        edges(0, 0.5, 0.7, 20, 0.5, 0.7);
    }
    // Each value is stored as a rounded int32 in thousandths, so 0.7 becomes 700.
    ZoxTestFile& edges(double e1, double d1, double f1, double e2, double d2, double f2) {
        setMilli(PointHeader::OffFirstEdgePosition, e1);
        setMilli(PointHeader::OffFirstEdgeDepth, d1);
        setMilli(PointHeader::OffFirstEdgeFactor, f1);
        setMilli(PointHeader::OffLastEdgePosition, e2);
        setMilli(PointHeader::OffLastEdgeDepth, d2);
        setMilli(PointHeader::OffLastEdgeFactor, f2);
        return *this;
    }
    ZoxTestFile& method(int m) {
        header_.set<int16_t>(PointHeader::OffMeasurementMethod, static_cast<int16_t>(m));
        return *this;
    }
    ZoxTestFile& sectionMethod(int s) {
        header_.set<int16_t>(PointHeader::OffSectionMethod, static_cast<int16_t>(s));
        return *this;
    }
    ZoxTestFile& units(int u) {
        // Only the low eight bits of u are kept, written as a raw byte.
        header_.bytes[PointHeader::OffUnits] = static_cast<uint8_t>(u);
        return *this;
    }
    PointHeader& header() { return header_; }

    // Point records of one vertical, measured from `time` on (one minute per point).
    ZoxTestFile& vertical(int number, double position, double depth, int method, const std::vector<TestPoint>& points,
                          uint32_t time = 0, double gauge = 1.0) {
        // A zero time selects a default start of 800000000 plus ten minutes per vertical number,
        // so vertical 2 starts at 800001200, and an explicit start of 0 cannot be requested.
        if (time == 0) time = 800000000u + static_cast<uint32_t>(number) * 600u;
        // Points are numbered from 1, start 60 s apart and last 40 s each, so the third point
        // starts at time + 120 and ends at time + 160.
        int k = 1;
        for (const auto& tp : points) {
            PointReading p;
            p.valid = static_cast<int16_t>(tp.valid);
            p.pointNumber = static_cast<int16_t>(k);
            p.pressure = 10132500;
            p.pointDepth = milli(tp.depth);
            p.verticalDepth = milli(depth);
            p.gaugeReading = milli(gauge);
            p.position = milli(position);
            p.vx = milli(tp.vx);
            p.vy = milli(tp.vy);
            p.stdVelocity = milli(tp.std);
            p.snr1 = p.snr2 = static_cast<int16_t>(tp.snr);
            p.temperature = static_cast<int16_t>(tp.temperature);
            p.correlation1 = p.correlation2 = static_cast<uint8_t>(tp.correlation);
            p.amplitude1 = 120;
            p.amplitude2 = 118;
            p.startTime = time + static_cast<uint32_t>(60 * (k - 1));
            p.endTime = p.startTime + 40;
            // Each record carries its own method and vertical number, apart from the header's
            // method.
            body_ += zox::EncodePointRecord(p, static_cast<int16_t>(number), static_cast<uint8_t>(method));
            ++k;
        }
        return *this;
    }
    ZoxTestFile& raw(const std::string& bytes) {
        body_ += bytes;
        return *this;
    }
    // With withHeader false only the records are returned.
    std::string bytes(bool withHeader = true) const { return (withHeader ? zox::EncodeHeader(header_) : "") + body_; }

    // lround rounds halves away from zero, so 0.0005 gives 1 and -0.0005 gives -1.
    static int32_t milli(double v) { return static_cast<int32_t>(std::lround(v * 1000.0)); }

private:
    void setMilli(size_t offset, double v) { header_.set<int32_t>(offset, milli(v)); }
    PointHeader header_;
    std::string body_;
};

// n verticals of 3 points, evenly spaced across a 1 m deep channel from edge 0 to (n + 1) m.
inline ZoxTestFile EvenChannel(int n, int method = 2) {
    ZoxTestFile f;
    // Edges sit 1 m outside the first and last verticals, which stand at positions 1 to n.
    f.edges(0, 0.2, 0.7, n + 1.0, 0.2, 0.7).method(method);
    for (int i = 1; i <= n; ++i)
        f.vertical(i, i, 1.0, method, {{0.2, 0.5}, {0.6, 0.45}, {0.8, 0.35}});
    return f;
}

} // namespace fm::test
