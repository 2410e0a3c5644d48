/*
 * Tests for DecodeZox, the CRC check, the record encoders and WriteZoxSideFiles. Inputs come from
 * ZoxTestFile, a builder that appends verticals, edges and raw records and returns the byte image,
 * with the header or, given false, without it. Decoding fills a PointMeasurement (sorted slots,
 * points and result means) and a ZoxSideData, whose text rows feed ZoxSideText and whose binary
 * copies of raw records must equal m.rawRecords. The tests pin return counts, slot order,
 * exclusion states and exact side-text lines. They also check that garbage, bad CRCs, unknown
 * kinds, oversized length fields and truncated input are skipped without losing the records that
 * follow.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/model/CDischarge.h"
#include "core/zox/ZoxFile.h"
#include "support/AtomicFile.h"
#include "support/Crc.h"
#include "ZoxTestFile.h"

using namespace fm;
using fm::test::TestPoint;
using fm::test::ZoxTestFile;

namespace {

// Wraps DecodeZox with a local ZoxSideData so tests that ignore side output can omit it; the side
// data is copied out only when a pointer is given.
int decode(const std::string& bytes, PointMeasurement& m, ZoxSideData* sideOut = nullptr) {
    ZoxSideData side;
    const int r = DecodeZox(bytes, m, side);
    if (sideOut) *sideOut = side;
    return r;
}

// Matches only slots holding at least one point, so the empty slot 0 and slots that never received
// points give nullptr.
const PointVertical* slotOf(const PointMeasurement& m, int number) {
    for (const auto& s : m.verticals)
        if (s.number == number && s.pointCount > 0) return &s;
    return nullptr;
}

// Counts CRLF-separated lines that begin with prefix: each "\r\n"+prefix match counts once, and
// pos steps one past it to keep searching. The first line has no CRLF before it, so it is checked
// separately, e.g. "16,a\r\n16,b" gives 1 + 1 = 2.
int countLines(const std::string& text, const std::string& prefix) {
    int n = 0;
    size_t pos = 0;
    while ((pos = text.find("\r\n" + prefix, pos)) != std::string::npos) ++n, ++pos;
    return n + (text.rfind(prefix, 0) == 0 ? 1 : 0);
}

} // namespace

// The 258-byte prefix is the header record; CrcMatches checks its first 256 bytes against the two
// bytes after them.
TEST(ZoxFile, CrcMatchesCheckValue) {
    EXPECT_EQ(CalcCrc16(std::string_view("123456789")), 0xBB3D);
    std::string rec = ZoxTestFile().bytes().substr(0, 258);
    EXPECT_TRUE(zox::CrcMatches(reinterpret_cast<const uint8_t*>(rec.data()), 256));
}

// Vertical 2 is added before vertical 1, and its points are given out of depth order, so both
// sorts below are exercised.
TEST(ZoxFile, DecodesSlotsSortedByPositionWithMeans) {
    auto f = ZoxTestFile();
    f.vertical(2, 8.0, 1.2, 2, {{0.96, 0.30}, {0.24, 0.50}, {0.72, 0.45}})
        .vertical(1, 4.0, 1.0, 0, {{0.6, 0.40, 0.02, 1, 0.1}});
    PointMeasurement m;
    EXPECT_EQ(decode(f.bytes(), m), 2);
    EXPECT_EQ(m.result.verticals, 2);
    EXPECT_EQ(m.result.points, 4);
    // Slot 0 (empty, position -1) first, then by position.
    EXPECT_EQ(m.verticals[0].state, 0);
    EXPECT_EQ(m.verticals[1].number, 1);
    EXPECT_EQ(m.verticals[2].number, 2);
    const PointVertical& v2 = m.verticals[2];
    EXPECT_EQ(v2.state, 1);
    EXPECT_FLOAT_EQ(v2.position, 8.0f);
    EXPECT_FLOAT_EQ(v2.depth, 1.2f);
    EXPECT_EQ(v2.method, 2);
    // Points ordered by depth.
    EXPECT_EQ(v2.points[0].pointDepth, 240);
    EXPECT_EQ(v2.points[2].pointDepth, 960);
    EXPECT_EQ(v2.firstTime, 800001200u);
    EXPECT_EQ(v2.lastTime, 800001200u + 120 + 40);
    EXPECT_NEAR(m.result.meanSnr, 25.0, 1e-4);
    EXPECT_NEAR(m.result.meanTemperature, 12.5, 1e-4);
    // Means run over all four points: vx (0.30 + 0.50 + 0.45 + 0.40) / 4 = 0.4125, and vy comes
    // only from vertical 1's 0.1, so 0.1 / 4 = 0.025. The factor converts radians to degrees.
    EXPECT_NEAR(m.result.meanFlowAngle, std::atan2(0.025, 0.4125) * 57.29577951, 1e-3);
}

// Empty input returns 0 rather than ZoxNoHeader, but ZoxHeaderFound is false in both cases.
TEST(ZoxFile, EmptyAndHeaderlessInput) {
    PointMeasurement m;
    EXPECT_EQ(decode("", m), 0);
    EXPECT_FALSE(ZoxHeaderFound(m));
    auto f = ZoxTestFile().vertical(1, 2.0, 1.0, 0, {{0.6, 0.4}});
    EXPECT_EQ(decode(f.bytes(false), m), ZoxNoHeader);
    EXPECT_FALSE(ZoxHeaderFound(m));
}

// After the good vertical come stray text, a headerless vertical record with a corrupted byte, and
// a record of a kind the decoder does not know. The scan must resynchronise past all three to find
// vertical 3, while the corrupted vertical 2 is dropped.
TEST(ZoxFile, SkipsGarbageUnknownKindsAndBadCrc) {
    auto good = ZoxTestFile().vertical(1, 2.0, 1.0, 0, {{0.6, 0.4}});
    std::string bad = ZoxTestFile().vertical(2, 3.0, 1.0, 0, {{0.6, 0.4}}).bytes(false);
    bad[40] ^= 0x55; // Vx byte: the CRC no longer matches
    std::string unknown = "\xA6\x09\x10\x00" + std::string(12, '\x01');
    good.raw("garbage\x01\x02").raw(bad).raw(unknown).vertical(3, 4.0, 1.0, 0, {{0.6, 0.4}});
    PointMeasurement m;
    EXPECT_EQ(decode(good.bytes(), m), 2);
    EXPECT_NE(slotOf(m, 1), nullptr);
    EXPECT_EQ(slotOf(m, 2), nullptr);
    EXPECT_NE(slotOf(m, 3), nullptr);
}

// The slot holds at most ten points. The eleventh record is not stored, but its position, depth
// and end time (5000 + 40 = 5040) still replace the slot's values.
TEST(ZoxFile, EleventhPointUpdatesSlotButIsNotStored) {
    std::vector<TestPoint> pts;
    for (int i = 0; i < 11; ++i) pts.push_back({0.1 + 0.08 * i, 0.3});
    auto f = ZoxTestFile();
    f.vertical(1, 2.0, 1.0, 10, {std::vector<TestPoint>(pts.begin(), pts.begin() + 10)}, 1000);
    // The 11th arrives later with another position and depth.
    f.vertical(1, 2.5, 1.3, 10, {pts[10]}, 5000);
    PointMeasurement m;
    decode(f.bytes(), m);
    const PointVertical* s = slotOf(m, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pointCount, 10);
    EXPECT_EQ(m.result.points, 10);
    EXPECT_FLOAT_EQ(s->position, 2.5f);
    EXPECT_FLOAT_EQ(s->depth, 1.3f);
    EXPECT_EQ(s->lastTime, 5040u);
}

// Vertical 1 has only unused points. Verticals 2 and 3 round to the same position of 10.00, and
// the one with the earlier time (3) is excluded. Vertical 4 has a negative depth. DecodeZox still
// returns 4, because it counts slots that became valid while reading, before these exclusions.
TEST(ZoxFile, ExclusionRules) {
    auto f = ZoxTestFile();
    // All points unused: excluded. Two verticals at 10.004 and 9.996 (both 10.00): the earlier goes.
    f.vertical(1, 5.0, 1.0, 1, {{0.2, 0.4, 0.02, 0}, {0.8, 0.3, 0.02, 0}})
        .vertical(2, 10.004, 1.0, 0, {{0.6, 0.4}}, 900000000u)
        .vertical(3, 9.996, 1.0, 0, {{0.6, 0.5}}, 800000000u)
        .vertical(4, 12.0, -1.0, 0, {{0.6, 0.5}});
    PointMeasurement m;
    ZoxSideData side;
    EXPECT_EQ(decode(f.bytes(), m, &side), 4); // slots that became valid while reading
    // Unlike slotOf, this also matches slots without points, and it returns -1 when no slot has
    // the number.
    auto stateOf = [&](int number) {
        for (const auto& s : m.verticals)
            if (s.number == number) return s.state;
        return -1;
    };
    EXPECT_EQ(stateOf(1), 0);
    EXPECT_EQ(stateOf(2), 1);
    EXPECT_EQ(stateOf(3), 0);
    EXPECT_EQ(stateOf(4), 0); // negative depth
    // Unused points appear in the text with a negated point number.
    EXPECT_NE(ZoxSideText(side).find("16,T"), std::string::npos);
    EXPECT_NE(ZoxSideText(side).find(",-1,  1,"), std::string::npos);
    EXPECT_NE(ZoxSideText(side).find(",-2,  1,"), std::string::npos);
}

// A vx of 10.001 marks the first point as a bad reading.
TEST(ZoxFile, BadReadingZeroesBothComponents) {
    auto f = ZoxTestFile().vertical(1, 2.0, 1.0, 1, {{0.2, 10.001, 0.02, 1, 0.3}, {0.8, 0.5, 0.02, 1, 0.1}});
    PointMeasurement m;
    ZoxSideData side;
    decode(f.bytes(), m, &side);
    const PointVertical* s = slotOf(m, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->points[0].vx, 0);
    EXPECT_EQ(s->points[0].vy, 300); // stored raw
    // In the side text both components of the bad point print as 0.000, even though its vy stays
    // stored.
    EXPECT_NE(ZoxSideText(side).find("M 0.000,M 0.000, 0.0,"), std::string::npos);
    // Sums skip the bad components: mean angle from the good point only (vx 0.25, vy 0.05 means).
    EXPECT_NEAR(m.result.meanFlowAngle, std::atan2(0.05, 0.25) * 57.29577951, 1e-3);
}

// Vertical 120 and -3 have no slot, so their records must not land anywhere in the measurement.
TEST(ZoxFile, InfoCoefficientAndSampleRecords) {
    zox::VerticalInfoFields info;
    info.vertical = 1;
    // A 50-character note fills its field with no terminator, so the decoder must stop at the
    // field's end.
    info.note = std::string(50, 'N'); // no terminator: read within its field
    info.iceThickness = 300;
    info.iceBottom = 250;
    info.slushBottom = 450;
    zox::VerticalInfoFields far = info;
    far.vertical = 120;
    far.note = "far away";
    PointReading sample;
    sample.pointNumber = 1;
    sample.carried10 = 124; // battery 12.4 V
    sample.verticalDepth = 14805; // sound speed 1480.5
    sample.vx = 410;
    sample.endTime = 800000100;
    auto f = ZoxTestFile();
    f.vertical(1, 2.0, 1.0, 0, {{0.6, 0.4}})
        .raw(zox::EncodeVerticalInfo(info))
        .raw(zox::EncodeVerticalInfo(far))
        .raw(zox::EncodeCoefficient(1, 0.8))
        .raw(zox::EncodeCoefficient(120, 0.5))
        .raw(zox::EncodeCoefficient(-3, 0.5))
        .raw(zox::EncodePointRecord(sample, 1, 0, zox::KindSample));
    PointMeasurement m;
    ZoxSideData side;
    decode(f.bytes(), m, &side);
    const PointVertical* s = slotOf(m, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->iceThickness, 0.3f);
    EXPECT_FLOAT_EQ(s->iceBottomDepth, 0.25f);
    EXPECT_FLOAT_EQ(s->slushBottomDepth, 0.45f);
    EXPECT_FLOAT_EQ(s->bottomCoefficient, 0.8f);
    // Only the record of vertical 1 counts for the means.
    EXPECT_FLOAT_EQ(m.result.meanIceThickness, 0.3f);
    // Slush thickness is slushBottom minus iceBottom: 0.45 - 0.25 = 0.2 m.
    EXPECT_FLOAT_EQ(m.result.meanSlushThickness, 0.2f);
    // Vertical 120: in both side files, stored nowhere.
    EXPECT_NE(ZoxSideText(side).find(" 4,120,\"far away\","), std::string::npos);
    EXPECT_NE(ZoxSideText(side).find(" 4,  1,\"" + std::string(50, 'N') + "\","), std::string::npos);
    // The binary copy keeps the two information records (108 bytes each) and the sample record
    // (70). Neither the vertical's point record nor the coefficient records are kept.
    EXPECT_EQ(side.binary.size(), 108u + 108u + 70u);
    EXPECT_EQ(m.rawRecords, side.binary);
    EXPECT_NE(ZoxSideText(side).find("17,T 800000100, 1,  1,M 0.000,M 0.410,"), std::string::npos);
    EXPECT_NE(ZoxSideText(side).find(",M1480.5,12.4,"), std::string::npos);
    // The vertical's one measured point gives the only "16," line; the sample shows up as a "17,"
    // line instead.
    EXPECT_EQ(countLines(ZoxSideText(side), "16,"), 1);
}

// The edges are given with the first at 20 m and the last at 0 m. Decoding swaps only the
// positions (0 and 20000 mm), while depth 400 and factor 800 stay with the edge they were given
// for.
TEST(ZoxFile, EdgeSwapMovesPositionsOnly) {
    auto f = ZoxTestFile().edges(20, 0.4, 0.6, 0, 0.3, 0.8).vertical(1, 5.0, 1.0, 0, {{0.6, 0.4}});
    PointMeasurement m;
    decode(f.bytes(), m);
    EXPECT_EQ(m.header.firstEdgePosition(), 0);
    EXPECT_EQ(m.header.lastEdgePosition(), 20000);
    EXPECT_EQ(m.header.firstEdgeDepth(), 400);
    EXPECT_EQ(m.header.lastEdgeFactor(), 800);
}

TEST(ZoxFile, SideLineFormats) {
    PointReading p;
    p.pointNumber = 3;
    p.pointDepth = 600;
    p.vx = 412;
    p.vy = -35;
    p.stdVelocity = 21;
    p.snr1 = 254;
    p.snr2 = 248;
    p.correlation1 = 81;
    p.correlation2 = 79;
    p.amplitude1 = 120;
    p.amplitude2 = 118;
    p.pressure = 10132400;
    p.temperature = 1256;
    p.startTime = 800000000;
    p.endTime = 800000040;
    // Encoded as vertical 7; the expected line shows scaled fields, e.g. depth 600 → 0.600, SNR
    // 254 → 25.4, pressure 10132400 → 1013.2, temperature 1256 → 12.6 and stdVelocity 21 → 0.021.
    const std::string rec = zox::EncodePointRecord(p, 7, 2);
    const auto* r = reinterpret_cast<const uint8_t*>(rec.data());
    EXPECT_EQ(zox::PointRecordLine(r, 3, 412, -35),
              "16,T 800000000,T 800000040, 3,  7,M 0.600,M 0.412,M-0.035,-4.9,120,118,25.4,24.8, 81, 79,1013.2,12.6,M "
              "0.021\r\n");
}

// Neither dir nor its cache folder exists beforehand, so WriteZoxSideFiles must create both. Rows
// go to rawpointdata.tmp as CRLF text through their format ("%2d" of 3 → " 3"), and the binary
// goes to rawpointdata.bin.
TEST(ZoxFile, SideFilesGoIntoTheGivenFolder) {
    const std::string dir = ::testing::TempDir() + "zox_side_" + std::to_string(::getpid());
    ZoxSideData side;
    side.rows = {zox::SideRow{zox::KindQualityCheck, {{zox::SideValue::Type::Integer, "%2d", 3, 0}}, {}}};
    side.binary = "\x01\x02";
    ASSERT_TRUE(WriteZoxSideFiles(dir + "/cache", side));
    EXPECT_EQ(readFile(dir + "/cache/rawpointdata.tmp"), " 3\r\n");
    EXPECT_EQ(readFile(dir + "/cache/rawpointdata.bin")->size(), 2u);
    std::filesystem::remove_all(dir);
}

TEST(ZoxFile, HostileLengthsAndTruncation) {
    // Length fields far beyond the record sizes: each record reads only what it can hold, and the
    // records after them are still found.
    std::string huge4 = zox::EncodeVerticalInfo({}, 0xFFFF);
    // These bytes hold the quality-check record's length field, set here to 0xFFFF.
    std::string huge3 = zox::EncodeQualityCheck({});
    huge3[2] = huge3[3] = '\xFF';
    std::string huge6 = zox::EncodeCoefficient(1, 0.8);
    huge6[2] = huge6[3] = '\xFF';
    // A declared length of 2 still keeps 4 bytes in the binary copy, as the expected 108 + 82 + 4
    // shows.
    std::string tiny4 = zox::EncodeVerticalInfo({}, 2);
    auto f = ZoxTestFile();
    f.raw(huge4).raw(huge3).raw(tiny4).vertical(1, 2.0, 1.0, 0, {{0.6, 0.4}}).raw(huge6).vertical(2, 3.0, 1.0, 0, {{0.6, 0.4}});
    PointMeasurement m;
    ZoxSideData side;
    EXPECT_EQ(DecodeZox(f.bytes(), m, side), 2);
    EXPECT_EQ(side.binary.size(), 108u + 82u + 4u);

    // Every prefix of a file decodes without reading past its end; a cut inside a point record
    // drops only that record.
    const std::string full = f.bytes();
    int last = 0;
    // Every prefix is decoded, from empty to whole. A cut inside the 258-byte header may give at
    // least -1. Once the header is complete, the count may never fall as more bytes arrive.
    for (size_t n = 0; n <= full.size(); ++n) {
        const int r = DecodeZox(std::string_view(full).substr(0, n), m, side);
        if (n == 0) EXPECT_EQ(r, 0);
        else if (n < 258) EXPECT_GE(r, -1);
        else EXPECT_GE(r, last);
        // last starts tracking at the header's end, so the non-decreasing check begins at n = 258.
        if (n >= 258) last = r;
    }
    EXPECT_EQ(last, 2);
}
