/*
 * Checks the ZOX discharge computation on files built in memory with ZoxTestFile: each case
 * encodes a file, decodes it back into a PointMeasurement and computes means, section totals or
 * uncertainty from it. The helpers below chain the steps: decode, find a vertical's slot by
 * number, then ask for its mean velocity with an optional bottom coefficient and numerical
 * averaging. Further tests cover how a vertical's method is switched by its point count, mid and
 * mean section totals with edges, ice corrections, the optional debug trace, the ISO 748
 * components and the quality-issue lines of a vertical info record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "ZoxTestFile.h"
#include "core/compute/QualityIssues.h"
#include "core/compute/Uncertainty.h"
#include "core/compute/ZoxDischarge.h"
#include "core/zox/ZoxFile.h"

using namespace fm;
using fm::test::TestPoint;
using fm::test::ZoxTestFile;

namespace {

// Decodes the test file's bytes; the side data decoded alongside are dropped.
PointMeasurement decoded(const ZoxTestFile& f) {
    PointMeasurement m;
    ZoxSideData side;
    DecodeZox(f.bytes(), m, side);
    return m;
}

// Returns the first slot with this number that holds points, so empty slots of that number are
// passed over; the throw makes a missing vertical fail the test.
PointVertical& slotOf(PointMeasurement& m, int number) {
    for (auto& s : m.verticals)
        if (s.number == number && s.pointCount > 0) return s;
    throw std::runtime_error("no slot");
}

// Decodes afresh on each call, so every mean starts from an unprocessed measurement.
float meanOf(const ZoxTestFile& f, int number, float bottom = 0, bool numerical = false) {
    PointMeasurement m = decoded(f);
    return ZoxVerticalMeanVelocity(slotOf(m, number), m.header, bottom, numerical).mean;
}

} // namespace

TEST(ZoxDischarge, VerticalMeanVelocityByMethod) {
    struct Case {
        const char* name;
        int method;
        std::vector<TestPoint> points;
        float bottom;
        bool numerical;
        float expected;
    } cases[] = {
        {"1 point", 0, {{0.6, 0.5}}, 0, false, 0.5f},
        {"2 points", 1, {{0.8, 0.4}, {0.2, 0.6}}, 0, false, 0.5f},
        {"3 points", 2, {{0.2, 0.6}, {0.6, 0.5}, {0.8, 0.4}}, 0, false, 0.5f},
        {"3 points numerical", 2, {{0.2, 0.6}, {0.6, 0.6}, {0.8, 0.3}}, 0, true, 0.3333f * 1.5f},
        {"Kreps", 6, {{0.0, 1.0}, {0.6, 0.5}}, 0, false, 0.31f + 0.317f},
        {"ice single", 7, {{0.6, 0.5}}, 0, false, 0.5f * 0.89f},
        {"surface", 9, {{0.0, 1.0}}, 0, false, 0.87f},
        // Multipoint: second point counts at the bed with 0.8 x 0.6.
        {"multipoint 0.74", 10, {{0.2, 1.0}, {0.8, 0.6}}, 0.8f, false, 0.74f},
        {"multipoint single -> 1 point", 10, {{0.6, 0.42}}, 0.8f, false, 0.42f},
        // Method 2 with 4 points is computed as multipoint (depth 1, no bottom coefficient).
        {"4 points under method 2", 2, {{0.2, 1.0}, {0.4, 0.8}, {0.6, 0.6}, {0.8, 0.4}}, 0, false,
         ((0.6f + 0.4f) * 0.4f + (0.8f + 0.6f) * 0.2f + (1.0f + 0.8f) * 0.4f) / 2.0f},
    };
    // Each point is {depth, velocity} in a vertical 1.0 deep at 2.0, so depth equals relative
    // depth: 2 points give (0.4 + 0.6) / 2 = 0.5, 3 points (0.6 + 2 x 0.5 + 0.4) / 4 = 0.5,
    // numerical (0.6 + 0.6 + 0.3) / 3 = 0.5, and 4 points under method 2 (0.4 + 0.28 + 0.72) / 2 =
    // 0.7.
    for (const auto& c : cases) {
        ZoxTestFile f;
        f.vertical(1, 2.0, 1.0, c.method, c.points);
        EXPECT_NEAR(meanOf(f, 1, c.bottom, c.numerical), c.expected, 1e-4) << c.name;
    }
}

// Method 2 with 4 points becomes 10, 10 with one point falls back to 0, 2 with 3 points and
// numerical averaging becomes 14, 1 with 2 points stays 1 even when numerical, and 11 with 3
// points becomes 10.
TEST(ZoxDischarge, MethodSwitching) {
    EXPECT_EQ(EffectiveVerticalMethod(2, 4, false), 10);
    EXPECT_EQ(EffectiveVerticalMethod(10, 1, false), 0);
    EXPECT_EQ(EffectiveVerticalMethod(2, 3, true), 14);
    EXPECT_EQ(EffectiveVerticalMethod(1, 2, true), 1);
    EXPECT_EQ(EffectiveVerticalMethod(11, 3, false), 10);
}

TEST(ZoxDischarge, MidSectionWithEdgesAndWettedPerimeter) {
    // Three 1-point verticals at 2, 4, 6 in a 1 m deep channel, edges at 0 and 8 (depth 0.5, factor 0.7).
    ZoxTestFile f;
    // Each edge takes position, depth and factor in turn; the builder calls chain.
    f.edges(0, 0.5, 0.7, 8, 0.5, 0.7).method(0);
    for (int i = 1; i <= 3; ++i) f.vertical(i, 2.0 * i, 1.0, 0, {{0.6, 0.5, 0.05}});
    PointMeasurement m = decoded(f);
    ComputeZoxDischarge(m.result.verticals, m, {});
    // The computation marks the header as processed with the value 2.
    EXPECT_EQ(m.header.processingMark(), 2);
    const PointVertical& first = slotOf(m, 1);
    // Half the distance between its neighbours 0 and 4 gives width 2, so q = 2 x 1.0 x 0.5 = 1.0.
    EXPECT_FLOAT_EQ(first.segmentWidth, 2.0f);
    EXPECT_FLOAT_EQ(first.leftNeighbour, 0.0f);
    EXPECT_FLOAT_EQ(first.rightNeighbour, 4.0f);
    EXPECT_FLOAT_EQ(first.q, 1.0f);
    // Edge triangle: width 2 x depth 0.5 x 1/2 x factor 0.7 x velocity 0.5 = 0.175; inner
    // verticals hold -999 instead.
    EXPECT_NEAR(first.edgeDischarge, 2 * 0.5 * 0.5 * 0.7 * 0.5, 1e-6);
    EXPECT_FLOAT_EQ(slotOf(m, 2).edgeDischarge, -999.0f);
    const double edge = 2 * 0.5 * 0.5 * 0.7 * 0.5;
    EXPECT_NEAR(m.result.discharge, 3.0 + 2 * edge, 1e-5);
    // Three 2 m segments at 1 m depth plus two edge triangles of 0.5 each; mean depth is 7 over
    // the 8 m between the edges.
    EXPECT_NEAR(m.result.area, 6.0 + 2 * 0.5, 1e-5);
    EXPECT_FLOAT_EQ(m.result.width, 8.0f);
    EXPECT_NEAR(m.result.meanDepth, 7.0 / 8.0, 1e-6);
    EXPECT_NEAR(m.result.meanVelocity, m.result.discharge / 7.0, 1e-6);
    const double slope = std::sqrt(4.0 + 0.25);
    // Both edge depths of 0.5, two slopes from 0.5 to 1.0 m over 2 m, and the 4 m flat bed between
    // the outer verticals.
    EXPECT_NEAR(m.result.wettedPerimeter, 0.5 + 2 * slope + 4.0 + 0.5, 1e-5);
    // Deviation 0.05 on each 2 m² segment gives 0.1 per vertical, combined as the root of the sum
    // of squares.
    EXPECT_NEAR(m.result.dischargeStd, std::sqrt(3 * 0.1 * 0.1), 1e-6);
    EXPECT_FLOAT_EQ(m.result.maxPointVelocity, 0.5f);
}

TEST(ZoxDischarge, MeanSectionFirstVertical) {
    ZoxTestFile f;
    // Mean section (sectionMethod 1) between edges at 1 and 9: each segment runs from the previous
    // vertical or edge up to this vertical.
    f.edges(1, 0.4, 0.7, 9, 0.4, 0.7).method(0).sectionMethod(1);
    f.vertical(1, 3.0, 1.0, 0, {{0.6, 0.5}}).vertical(2, 6.0, 1.2, 0, {{0.6, 0.7}});
    PointMeasurement m = decoded(f);
    ComputeZoxDischarge(m.result.verticals, m, {});
    const PointVertical& a = slotOf(m, 1);
    const PointVertical& b = slotOf(m, 2);
    EXPECT_FLOAT_EQ(a.segmentWidth, 2.0f); // x - E1
    EXPECT_NEAR(a.q, 2.0 * (1.0 + 0.4) * 0.5 * 0.7 * 0.5, 1e-6); // velocity f1 x V
    EXPECT_FLOAT_EQ(b.segmentWidth, 3.0f);
    // Between 3 and 6: width 3 x mean depth 1.1 x mean velocity 0.6.
    EXPECT_NEAR(b.q, 3.0 * 1.1 * 0.6, 1e-5);
    // The last vertical also carries the segment to the edge at 9: width 3, depths 1.2 and 0.4,
    // factor 0.7 on its velocity 0.7.
    EXPECT_NEAR(b.edgeDischarge, 3.0 * (1.2 + 0.4) * 0.5 * 0.7 * 0.7, 1e-6);
}

TEST(ZoxDischarge, SectionTotalsCountEveryPartOnce) {
    // Verticals at 2, 4, 6 (depths 1, 2, 1; velocities 0.5, 1.0, 0.5) between edges at 0 and 8
    // with factors 0.7 and 0.8. Mean section by hand, trapezoid by trapezoid:
    //   [0,2]: 2 x (d1 + 1)/2 at 0.7 x 0.5   [2,4], [4,6]: area 3, velocity 0.75, Q 2.25 each
    //   [6,8]: 2 x (1 + d2)/2 at 0.8 x 0.5
    // The edge discharges shown are those of the two edge segments.
    struct Case {
        const char* name;
        int section;
        double d1, d2;
        double area, q, firstEdge, lastEdge, firstQ;
    } cases[] = {
        {"mean, zero-depth edges", 1, 0, 0, 1 + 3 + 3 + 1, 0.35 + 2.25 + 2.25 + 0.4, 0.35, 0.4, 0.35},
        {"mean, edge depths", 1, 0.4, 0.2, 1.4 + 3 + 3 + 1.2, 0.49 + 4.5 + 0.48, 0.49, 0.48, 0.49},
        // Mid-section as before: segments of 2 m at each vertical's depth, edge triangles beyond.
        {"mid, edge depths", 0, 0.4, 0.2, 2 + 4 + 2 + 0.4 + 0.2, 1 + 4 + 1 + 0.14 + 0.08, 0.14, 0.08, 1.0},
    };
    // Traced for the second case: first edge 2 x (0.4 + 1)/2 x 0.7 x 0.5 = 0.49, last edge 2 x (1
    // + 0.2)/2 x 0.8 x 0.5 = 0.48; for mid-section the edges are the triangles 0.4 x 0.35 = 0.14
    // and 0.2 x 0.4 = 0.08.
    for (const auto& c : cases) {
        ZoxTestFile f;
        f.edges(0, c.d1, 0.7, 8, c.d2, 0.8).method(0).sectionMethod(c.section);
        f.vertical(1, 2.0, 1.0, 0, {{0.6, 0.5}}).vertical(2, 4.0, 2.0, 0, {{1.2, 1.0}}).vertical(3, 6.0, 1.0, 0, {{0.6, 0.5}});
        PointMeasurement m = decoded(f);
        ComputeZoxDischarge(m.result.verticals, m, {});
        EXPECT_NEAR(m.result.area, c.area, 1e-5) << c.name;
        EXPECT_NEAR(m.result.discharge, c.q, 1e-5) << c.name;
        // Mean depth and velocity follow from the totals: area over the 8 m width, discharge over
        // area.
        EXPECT_NEAR(m.result.meanDepth, c.area / 8, 1e-6) << c.name;
        EXPECT_NEAR(m.result.meanVelocity, c.q / c.area, 1e-6) << c.name;
        EXPECT_NEAR(slotOf(m, 1).edgeDischarge, c.firstEdge, 1e-6) << c.name;
        EXPECT_NEAR(slotOf(m, 1).q, c.firstQ, 1e-6) << c.name;
        EXPECT_FLOAT_EQ(slotOf(m, 2).edgeDischarge, -999.0f) << c.name;
        EXPECT_NEAR(slotOf(m, 3).edgeDischarge, c.lastEdge, 1e-6) << c.name;
    }
}

TEST(ZoxDischarge, AllExcludedSlotsAreComputedAsValid) {
    ZoxTestFile f;
    f.method(0);
    f.vertical(1, 5.0, 1.0, 0, {{0.6, 0.5}});
    PointMeasurement m = decoded(f);
    // A slot excluded with state 0 and no other valid one is set back to state 1 and computed, so
    // the total does not come out zero.
    m.verticals[1].state = 0;
    ComputeZoxDischarge(1, m, {});
    EXPECT_EQ(m.verticals[1].state, 1);
    EXPECT_GT(m.result.discharge, 0);
}

TEST(ZoxDischarge, NumericalAverageKeepsIceCorrection) {
    // An ice measurement (header method 8) with a 3-point vertical: the numerical average changes the
    // vertical's weights, the ice bottom is still taken off the depth.
    zox::VerticalInfoFields info;
    // Ice depths are stored in thousandths: 0.25, 0.30 and 0.40 m.
    info.vertical = 1;
    info.iceThickness = 250;
    info.iceBottom = 300;
    info.slushBottom = 400;
    ZoxTestFile f;
    f.edges(0, 0, 0.7, 4, 0, 0.7).method(8);
    f.vertical(1, 2.0, 1.3, 2, {{0.5, 0.6}, {0.8, 0.6}, {1.1, 0.3}}).raw(zox::EncodeVerticalInfo(info));
    PointMeasurement m = decoded(f);
    ZoxDischargeOptions options;
    options.numericalAverage = true;
    ComputeZoxDischarge(1, m, options);
    const PointVertical& s = slotOf(m, 1);
    // (0.6 + 0.6 + 0.3) / 3 = 0.5, an even average over the three points.
    EXPECT_NEAR(s.meanVelocity, 0.3333 * 1.5, 1e-5);
    EXPECT_NEAR(s.area, 2.0 * (1.3 - 0.3), 1e-5); // width 2 (mid-section between the edges)
    // Slush between the ice bottom at 0.3 and the slush bottom at 0.4 over the 2 m width: 0.2.
    EXPECT_NEAR(m.result.slushArea, 2.0 * 0.1, 1e-5);
    // The numerical average leaves the header method at 8.
    EXPECT_EQ(m.header.measurementMethod(), 8);
}

TEST(ZoxDischarge, DebugTraceOnlyWhenAsked) {
    // The process id keeps the folder name apart between test runs going on at once.
    const std::string dir = ::testing::TempDir() + "zox_debug_" + std::to_string(::getpid());
    PointMeasurement m = decoded(fm::test::EvenChannel(3));
    ComputeZoxDischarge(3, m, {});
    // Without a debug folder in the options nothing is written.
    EXPECT_FALSE(std::ifstream(dir + "/DEBUG.TXT").good());
    ZoxDischargeOptions options;
    options.debugFolder = dir;
    ComputeZoxDischarge(3, m, options);
    std::ifstream in(dir + "/DEBUG.TXT");
    std::string first;
    std::getline(in, first);
    // The trace lines end in CR LF and getline keeps the CR.
    EXPECT_EQ(first, "EdgeWidth 0.500 FirstEdgeDepth 0.200 Area 0.100\r");
    std::filesystem::remove_all(dir);
}

TEST(Uncertainty, Iso748Components) {
    EXPECT_NEAR(iso748::VerticalsPercent(25), 1.88, 0.005);
    // One vertical, 1 point, V 0.5, sigma 0.05, depth 1.0, width 1.
    Iso748Sums sums(0.3);
    sums.addVertical(0.5, 1, 1.0, 0.5, 0.05);
    sums.countVertical();
    UncertaintyResult r = sums.finish();
    // The squares of velocity 10, method 7.5, depth 0.5, width 0.5, accuracy 1 and 32 sum to
    // 1181.75, whose root is about 34.4.
    EXPECT_NEAR(r.overall, std::sqrt(100 + 56.25 + 0.25 + 0.25 + 1 + 32.0 * 32.0), 1e-3);
    EXPECT_NEAR(r.overall, 34.4, 0.05);
    EXPECT_NEAR(r.velocity, 10.0, 1e-4);
    EXPECT_NEAR(r.method, 7.5, 1e-4);
    EXPECT_NEAR(r.depth, 0.5, 1e-5);
    EXPECT_NEAR(r.width, 0.5, 1e-5);
    EXPECT_FLOAT_EQ(r.accuracy, 1.0f);
    // Nothing counted: all zero.
    Iso748Sums none(0.3);
    none.addVertical(0.5, 1, 1.0, 0.5, 0.05);
    UncertaintyResult z = none.finish();
    EXPECT_EQ(z.overall, 0);
    EXPECT_EQ(z.accuracy, 0);
}

TEST(Uncertainty, DepthLimitFollowsUnits) {
    // Depths are stored in whole thousandths: a vertical exactly at the limit is at most the limit.
    struct Case {
        int units;
        double depth;
        double percent;
    } cases[] = {
        {1, 0.25, 1.5}, {1, 0.299, 1.5}, {1, 0.300, 1.5}, {1, 0.301, 0.5}, {1, 0.8, 0.5},
        {2, 0.8, 1.5},  {2, 1.000, 1.5}, {2, 1.001, 0.5},
    };
    for (const auto& c : cases) {
        ZoxTestFile f;
        f.units(c.units).method(0).edges(0, 0, 0.7, 4, 0, 0.7);
        // One point at 0.6 of each depth, so only the depth differs between cases.
        f.vertical(1, 2.0, c.depth, 0, {{0.6 * c.depth, 0.5}});
        PointMeasurement m = decoded(f);
        ComputeZoxDischarge(1, m, {});
        EXPECT_NEAR(m.uncertainty.depth, c.percent, 1e-5) << c.units << " " << c.depth;
    }
    // No valid vertical of non-zero depth.
    ZoxTestFile f;
    f.vertical(1, 2.0, 0.0, 0, {{0.15, 0.5}});
    PointMeasurement m = decoded(f);
    ComputeZoxDischarge(1, m, {});
    EXPECT_EQ(m.uncertainty.overall, 0);
    EXPECT_EQ(m.uncertainty.verticals, 0);
}

TEST(QualityIssues, LinesAndActions) {
    // Builds a vertical info record from (issue, action) pairs and an optional issue count, passes
    // it to AppendQualityIssueLines and checks that the returned count equals the lines added.
    auto lines = [](std::vector<std::pair<uint8_t, uint8_t>> issues, int count = -1) {
        zox::VerticalInfoFields f;
        f.issues = issues;
        f.issueCount = count;
        const std::string rec = zox::EncodeVerticalInfo(f);
        std::vector<std::string> out;
        const int n = AppendQualityIssueLines(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(rec.data()), rec.size()), out, {});
        EXPECT_EQ(n, static_cast<int>(out.size()));
        return out;
    };
    EXPECT_EQ(lines({{5, 1}}), std::vector<std::string>{
                                   "  Velocity at 8/10 of depth greater or equal to 2/10 of depth\r\n  User Action : Insert 3rd point"});
    // The action text depends on both bytes: action 0 under issue 0 is empty, and action 1 reads
    // Insert 3rd point under 5, N/A under 9 and 42, and the 2-point switch under 8.
    EXPECT_EQ(lines({{0, 0}})[0], "  Percentage of Q in this vertical exceeds threshold\r\n  User Action : ");
    EXPECT_EQ(lines({{1, 7}})[0], "  Correlation too low\r\n  User Action : Unknown");
    EXPECT_EQ(lines({{1, 0xF3}})[0], "  Correlation too low\r\n  User Action : Accept"); // low four bits only
    EXPECT_EQ(lines({{9, 1}})[0], "  Using manual depth entry\r\n  User Action : N/A");
    EXPECT_EQ(lines({{42, 1}})[0], "  Unknown Issue\r\n  User Action : N/A");
    EXPECT_EQ(lines({{8, 1}})[0], "  Too deep for a single point measurement\r\n  User Action : Switch to 2-Point method");
    // Five issues with a count of 6 yield no lines at all; without the count all five are listed.
    EXPECT_TRUE(lines({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, 6).empty());
    EXPECT_EQ(lines({{1, 1}, {2, 2}, {3, 3}, {4, 1}, {7, 2}}).size(), 5u);
    std::vector<std::string> out;
    // An empty record gives no lines.
    EXPECT_EQ(AppendQualityIssueLines({}, out, {}), 0);
    // Translated texts.
    auto de = [](const std::string& key, const std::string& def) { return key == "Action_Repeat" ? "Wiederholen" : def; };
    zox::VerticalInfoFields f;
    f.issues = {{4, 1}};
    const std::string rec = zox::EncodeVerticalInfo(f);
    // out is not cleared, so only its last entry is checked: issue 4 with action 1 takes the
    // Action_Repeat text.
    AppendQualityIssueLines(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(rec.data()), rec.size()), out, de);
    EXPECT_EQ(out.back(), "  SNR too low\r\n  User Action : Wiederholen");
}
