// Series and axes of the three cross-section charts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/charts/CrossSection.h"
#include "core/compute/TarvoDischarge.h"
#include "core/model/MeasurementMethod.h"

namespace fm {
namespace {

struct Xy {
    double x, y;
};

void expectPoints(const ChartSeries& s, const std::vector<Xy>& expected, const char* what) {
    ASSERT_EQ(s.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(s.points[i].x, expected[i].x, 1e-5) << what << " point " << i;
        EXPECT_NEAR(s.points[i].y, expected[i].y, 1e-5) << what << " point " << i;
    }
}

// Verticals at 2, 4, 6 between edges 0 and 8 (depths 0.4 and 0.6), depth 1, velocity 1, computed
// by the Tarvo discharge so that the neighbours are those of a real computation.
CDischarge threeVerticals(int sectionMethod = 0, float iceBottom = 0, float slush = 0) {
    CDischarge d;
    d.config.edge1Position = 0;
    d.config.edge2Position = 8;
    d.config.edge1Depth = 0.4f;
    d.config.edge2Depth = 0.6f;
    d.config.edge1Factor = d.config.edge2Factor = 0.5f;
    for (int i = 0; i < 3; ++i) {
        MeasuredVertical v;
        v.valid = 1;
        v.number = static_cast<int16_t>(i + 1);
        v.index = static_cast<int16_t>(i);
        v.position = 2.0f + 2.0f * static_cast<float>(i);
        v.depth = 1;
        v.meanVelocity = 1;
        v.goodCells = 5;
        v.iceBottomDepth = iceBottom;
        v.slushBottomDepth = slush;
        d.AddVertical(v);
    }
    DischargeResult r;
    ComputeTarvoDischarge(d, r);
    d.measurement.sectionMethod = static_cast<int16_t>(sectionMethod);
    return d;
}

TEST(CrossSectionAxis, BottomAxisFromTheEdges) {
    struct Case {
        float e1, e2, factor;
        bool automatic;
        double minimum, maximum, increment;
    } cases[] = {
        {0, 20, 1, false, -0.2, 20.2, 2.0},
        {5, 5.5f, 1, false, 4.995, 5.505, 0.1}, // trunc(0.51) x 0.1 = 0 is raised to 0.1
        {0, 20, 3.2808f, false, -0.2 * 3.2808, 20.2 * 3.2808, 6.6}, // steps of the axis as shown
        {7, 7, 1, true, 0, 0, 0},
        {20, 0, 1, false, -0.2, 20.2, 2.0}, // edges given right to left
    };
    for (const auto& c : cases) {
        const AxisRange a = CrossSectionBottomAxis(c.e1, c.e2, c.factor);
        EXPECT_EQ(a.automatic, c.automatic) << c.e1 << ".." << c.e2;
        if (c.automatic) continue;
        EXPECT_NEAR(a.minimum, c.minimum, 1e-4) << c.e1 << ".." << c.e2;
        EXPECT_NEAR(a.maximum, c.maximum, 1e-4) << c.e1 << ".." << c.e2;
        EXPECT_NEAR(a.increment, c.increment, 1e-9) << c.e1 << ".." << c.e2;
    }
}

TEST(CrossSectionShare, ColourByLimits) {
    DischargeResult r;
    r.discharge = 4;
    struct Case {
        float q;
        int warning, max;
        float percent;
        ChartColour colour;
    } cases[] = {
        {1, 25, 50, 25, chart_colour::Green},   // equal to the warning limit
        {1.04f, 25, 50, 26, chart_colour::Yellow},
        {2, 25, 50, 50, chart_colour::Yellow},  // equal to the maximum
        {2.04f, 25, 50, 51, chart_colour::Red},
        {-1, 25, 50, -25, chart_colour::Green},
    };
    for (const auto& c : cases) {
        const ShareOfDischarge s = ShareColour(c.q, r, c.warning, c.max);
        EXPECT_NEAR(s.percent, c.percent, 1e-4) << c.q;
        EXPECT_EQ(s.colour, c.colour) << c.q;
    }
    // The default limits 5 and 10 with a share of 1/20 of the total.
    r.discharge = 20;
    EXPECT_EQ(ShareColour(1, r, 5, 10).colour, chart_colour::Green);
    EXPECT_EQ(ShareColour(2, r, 5, 10).colour, chart_colour::Yellow);
    // Shares exactly on a limit whose binary product lies a hair above it.
    r.discharge = 10;
    EXPECT_EQ(ShareColour(1.5f, r, 15, 27).colour, chart_colour::Green);   // 15.000001 as floats
    EXPECT_EQ(ShareColour(2.7f, r, 15, 27).colour, chart_colour::Yellow);  // 27.000002 as floats
    EXPECT_EQ(ShareColour(2.7001f, r, 15, 27).colour, chart_colour::Red);
    // No discharge at all: share 0, green.
    r.discharge = 0;
    const ShareOfDischarge zero = ShareColour(3, r, 5, 10);
    EXPECT_EQ(zero.percent, 0.0f);
    EXPECT_EQ(zero.colour, chart_colour::Green);
}

TEST(CrossSectionSeries, MidSectionOutlineJoinsTheEdges) {
    const CDischarge d = threeVerticals();
    DischargeResult r;
    r.discharge = 6;
    const CrossSectionCharts c = BuildCrossSection(d, r, true);

    // Rectangles 1-3, 3-5 and 5-7, joined to the edges at the edge depths.
    expectPoints(c.areas,
                 {{0, 0}, {0, -0.4}, {1, -0.4}, {1, 0}, {1, -1}, {3, -1}, {3, 0}, {3, 0}, {3, -1}, {5, -1},
                  {5, 0}, {5, 0}, {5, -1}, {7, -1}, {7, 0}, {7, -0.6}, {8, -0.6}},
                 "areas");
    expectPoints(c.depth, {{0, 0}, {0, -0.4}, {2, -1}, {4, -1}, {6, -1}, {8, -0.6}, {8, 0}}, "depth");
    EXPECT_NEAR(c.depthLeftAxis.minimum, -1.1, 1e-9);
    EXPECT_EQ(c.depthLeftAxis.maximum, 0);
    EXPECT_FALSE(c.depthLeftAxis.automatic);

    // Discharge: the edges (0 here: the computation gives edge discharges with the edge factor)
    // around the three verticals.
    ASSERT_EQ(c.qSeg.size(), 5u);
    EXPECT_NEAR(c.qSeg.points[0].y, d.Verticals().front().edgeDischarge, 1e-6);
    EXPECT_NEAR(c.qSeg.points[2].y, 2.0, 1e-5);
    EXPECT_EQ(c.qSeg.points[4].x, 8);

    expectPoints(c.speed, {{2, 1}, {4, 1}, {6, 1}}, "speed");
    expectPoints(c.lateralSpeed, {{2, 1}, {4, 1}, {6, 1}}, "lateral");
    ASSERT_EQ(c.speedVector.size(), 3u);
    EXPECT_NEAR(c.speedVector[1].x0, 4, 1e-9);
    EXPECT_NEAR(c.speedVector[1].x1, 4, 1e-6);
    EXPECT_NEAR(c.speedVector[1].y1, 1, 1e-6);

    // Shares of 2 / 6: above the default maximum of 10 %.
    ASSERT_EQ(c.qWidth.size(), 3u);
    EXPECT_NEAR(c.qWidth.points[0].y, 100.0 / 3, 1e-3);
    EXPECT_EQ(c.qWidth.points[0].colour, chart_colour::Red);

    EXPECT_FALSE(c.iceActive);
    EXPECT_NEAR(c.bottomAxis.minimum, -0.08, 1e-6);
    EXPECT_NEAR(c.bottomAxis.maximum, 8.08, 1e-6);
}

TEST(CrossSectionSeries, MeanSectionOutline) {
    const CDischarge d = threeVerticals(1);
    const CrossSectionCharts c = BuildCrossSection(d, DischargeResult{}, false);
    // Each vertical gets the mean of its depth and the previous one over its left segment; the
    // last segment uses the far edge depth.
    expectPoints(c.areas,
                 {{0, 0}, {0, -0.4}, {0, 0}, {0, -0.7}, {2, -0.7}, {2, 0}, {2, 0}, {2, -1}, {4, -1}, {4, 0},
                  {4, 0}, {4, -1}, {6, -1}, {6, 0}, {6, 0}, {6, -0.8}, {8, -0.8}, {8, 0}},
                 "areas");
}

TEST(CrossSectionSeries, IceAndSlushLines) {
    CDischarge d = threeVerticals(0, 0.3f, 0.5f);
    d.measurement.measurementMethod = IceTwoPoint;
    const CrossSectionCharts c = BuildCrossSection(d, DischargeResult{}, false);
    EXPECT_TRUE(c.iceActive);
    expectPoints(c.iceBottom, {{0, -0.3}, {2, -0.3}, {4, -0.3}, {6, -0.3}, {8, -0.3}}, "ice");
    expectPoints(c.slushBoundary, {{0, -0.5}, {2, -0.5}, {4, -0.5}, {6, -0.5}, {8, -0.5}}, "slush");
    // Under ice the wetted area starts at the ice bottom, also where it meets the edges.
    expectPoints(c.areas,
                 {{0, -0.3}, {0, -0.4}, {1, -0.4}, {1, -0.3}, {1, -1}, {3, -1}, {3, -0.3}, {3, -0.3}, {3, -1},
                  {5, -1}, {5, -0.3}, {5, -0.3}, {5, -1}, {7, -1}, {7, -0.3}, {7, -0.3}, {8, -0.3}},
                 "areas");

    d.measurement.measurementMethod = TwoPoints;
    EXPECT_FALSE(BuildCrossSection(d, DischargeResult{}, false).iceActive);
}

TEST(CrossSectionSeries, CountingVerticalsBarsAndDirection) {
    CDischarge d = threeVerticals();
    d.Vertical(1).goodCells = 0; // not counted: no points, no area of its own
    d.Vertical(2).depth = 0;     // counted, but no share bar
    d.settings.useCompassCorrection = true;
    d.config.lineHeading = 90;
    d.Vertical(0).heading = 60;

    DischargeResult zero; // total 0: every share is 0 and green
    CrossSectionCharts c = BuildCrossSection(d, zero, true);
    ASSERT_EQ(c.speed.size(), 2u);
    ASSERT_EQ(c.qWidth.size(), 1u);
    EXPECT_EQ(c.qWidth.points[0].y, 0);
    EXPECT_EQ(c.qWidth.points[0].colour, chart_colour::Green);
    // Line heading 90, vertical heading 60: the flow crosses the line at 30 degrees.
    EXPECT_NEAR(c.lateralSpeed.points[0].y, 0.5, 1e-6);
    EXPECT_NEAR(c.speedVector[0].x1, 2 + std::cos(30 * M_PI / 180), 1e-6);
    EXPECT_NEAR(c.speedVector[0].y1, 0.5, 1e-6);

    // Compass correction is a Tarvo rule only.
    c = BuildCrossSection(d, zero, false);
    EXPECT_NEAR(c.lateralSpeed.points[0].y, 1, 1e-6);

    // Display factors apply to positions, depths, velocities and discharges.
    d.settings.lengthFactor = 2;
    d.settings.velocityFactor = 3;
    d.settings.dischargeFactor = 5;
    d.settings.useCompassCorrection = false;
    c = BuildCrossSection(d, zero, true);
    EXPECT_NEAR(c.speed.points[0].x, 4, 1e-6);
    EXPECT_NEAR(c.speed.points[0].y, 3, 1e-6);
    EXPECT_NEAR(c.qSeg.points[1].y, d.Vertical(0).q * 5, 1e-5);
    EXPECT_NEAR(c.depth.points[2].y, -2, 1e-6);
}

TEST(CrossSectionSeries, NoVerticalsOnlyTheAxis) {
    CDischarge d;
    d.config.edge2Position = 10;
    const CrossSectionCharts c = BuildCrossSection(d, DischargeResult{}, false);
    EXPECT_TRUE(c.depth.empty());
    EXPECT_TRUE(c.areas.empty());
    EXPECT_FALSE(c.bottomAxis.automatic);
}

TEST(CrossSectionWarnings, MarkersAndTheirMenu) {
    CrossSectionCharts c;
    AddWarningMarkers(c, {{2.5f, -1.2f, 1, "3\tLow SNR"},
                          {4.0f, -0.8f, 2, "7\tLow SNR\tHigh Q share"},
                          {5.0f, -0.5f, 0, "8"}});
    ASSERT_EQ(c.warnings.size(), 1u);
    ASSERT_EQ(c.warnings2.size(), 1u);
    EXPECT_EQ(c.warnings2.points[0].label, "7\tLow SNR\tHigh Q share");
    EXPECT_FLOAT_EQ(static_cast<float>(c.warnings2.points[0].y), -0.8f);

    const WarningMenu m = ParseWarningLabel(c.warnings2.points[0].label);
    EXPECT_EQ(m.vertical, 7);
    EXPECT_EQ(m.items, (std::vector<std::string>{"Low SNR", "High Q share"}));

    EXPECT_EQ(ParseWarningLabel("\t\t12\t\tA\t").items, std::vector<std::string>{"A"});
    EXPECT_EQ(ParseWarningLabel("\t\t12\t\tA\t").vertical, 12);
    EXPECT_EQ(ParseWarningLabel("x\tA").vertical, 0);
    EXPECT_EQ(ParseWarningLabel("").items.size(), 0u);
}

TEST(CrossSectionClicks, LabelTexts) {
    EXPECT_EQ(PointCoordinatesText(0.456, -1.234), "0.46,-1.23");
    EXPECT_EQ(SharePercentText(12.345), "12.3%");
}

} // namespace
} // namespace fm
