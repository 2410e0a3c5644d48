// The vertical panel: power-law curve, Tarvo profile from a verticals file, point vertical.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../tarvo/TarvoFixtures.h"
#include "core/charts/VerticalViews.h"
#include "core/compute/PowerLaw.h"
#include "core/compute/TarvoDischarge.h"
#include "core/tarvo/TarvoVerticalFile.h"
#include "core/model/MeasurementMethod.h"
#include "support/Format.h"
#include "support/UserInterface.h"

namespace fm {
namespace {

TEST(PowerLawProfile, StepsAndEnds) {
    CDischarge d;
    TarvoVerticalRecord r;
    r.sensor.depth = 2.0f;
    // The bottom-area series take their x ends from these two axis ranges: -0.2 to 1.5 for
    // velocity, and 0 to AmplitudeAxisMaximum.
    const PowerLawProfile p =
        DrawPowerLawProfile(d, r, 6, 1.0f, AxisRange::Fixed(-0.2, 1.5), AxisRange::Fixed(0, AmplitudeAxisMaximum));

    const auto& pts = p.powerLaw.points;
    ASSERT_GT(pts.size(), 25u);
    // At the surface the curve starts at (6 + 1) / 6 = 7/6 times the mean velocity of 1.
    EXPECT_NEAR(pts.front().x, 7.0 / 6.0, 1e-12);
    EXPECT_EQ(pts.front().y, 0);
    // 0.1 m steps down to just past 1.8 m ...
    for (size_t i = 1; i <= 18; ++i) EXPECT_NEAR(pts[i].y - pts[i - 1].y, -0.1, 1e-9) << i;
    EXPECT_NEAR(pts[18].y, -1.8, 1e-9);
    EXPECT_LT(pts[18].y, -1.8);
    // ... then 1 mm steps to the bed, and the curve closes at (0, -D).
    for (size_t i = 19; i + 1 < pts.size(); ++i) EXPECT_NEAR(pts[i].y - pts[i - 1].y, -0.001, 1e-9) << i;
    // The last fine step lands within 1 mm of the bed at -2; the closing point follows it exactly
    // at (0, -D).
    EXPECT_NEAR(pts[pts.size() - 2].y, -2.0, 0.001);
    EXPECT_EQ(pts.back().x, 0);
    EXPECT_EQ(pts.back().y, -2.0);
    for (const auto& pt : pts) EXPECT_TRUE(std::isfinite(pt.x));

    // Only the second mean-velocity point is pinned: mean velocity 1 at the bed depth of -2.
    ASSERT_EQ(p.meanVelocity.size(), 2u);
    EXPECT_EQ(p.meanVelocity.points[1].x, 1.0);
    EXPECT_EQ(p.meanVelocity.points[1].y, -2.0);
    ASSERT_TRUE(p.leftAxisSet);
    // -2.2 is 1.1 times the depth of 2, and the axis tops out at the surface.
    EXPECT_NEAR(p.leftAxis.minimum, -2.2, 1e-9);
    EXPECT_EQ(p.leftAxis.maximum, 0);
    // The bottom areas span the bottom axes of their charts at the bed.
    ASSERT_EQ(p.bottomArea.size(), 2u);
    EXPECT_EQ(p.bottomArea.points[0].x, -0.2);
    EXPECT_EQ(p.bottomArea.points[1].x, 1.5);
    EXPECT_EQ(p.bottomArea.points[1].y, -2.0);
    EXPECT_EQ(p.bottomArea2.points[1].x, AmplitudeAxisMaximum);
}

TEST(PowerLawProfile, DamagedDepthsEndTheDrawing) {
    struct Case {
        float depth;
        int exponent;
        bool drawn;
    } cases[] = {
        {std::numeric_limits<float>::infinity(), 6, false},
        {std::numeric_limits<float>::quiet_NaN(), 6, false},
        {1e13f, 6, true}, // 1 mm added to 1e13 m changes nothing: the steps must still end
        {1e6f, 6, true},
        {2.0f, -3, true}, // the bed point of a negative exponent is infinite and left out
    };
    // Infinite and NaN depths draw nothing. A float depth of 1e13 does not change when 1 mm is
    // added, so a loop stepping toward the bed must still end; the 5000-point bound enforces that.
    for (const Case& c : cases) {
        CDischarge d;
        TarvoVerticalRecord r;
        r.sensor.depth = c.depth;
        const PowerLawProfile p = DrawPowerLawProfile(d, r, c.exponent, 1.0f, AxisRange::Fixed(0, 1), AxisRange::Fixed(0, 255));
        EXPECT_EQ(!p.powerLaw.empty(), c.drawn) << c.depth;
        EXPECT_LT(p.powerLaw.size(), 5000u) << c.depth;
        // Every drawn point must be finite, which also covers the left-out bed point of the
        // negative exponent.
        for (const auto& pt : p.powerLaw.points) EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y)) << c.depth;
    }
}

TEST(PowerLawProfile, ZeroDepthGivesTheMeanVelocityOnly) {
    CDischarge d; // measured depth and immersion 0
    // With depth 0 only the mean-velocity point at x = 0.8 is produced; no curve, no left axis and
    // no bottom area.
    const PowerLawProfile p = DrawPowerLawProfile(d, TarvoVerticalRecord{}, 6, 0.8f, AxisRange::Fixed(0, 1), AxisRange::Fixed(0, 255));
    EXPECT_TRUE(p.powerLaw.empty());
    ASSERT_EQ(p.meanVelocity.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(p.meanVelocity.points[0].x), 0.8f);
    EXPECT_FALSE(p.leftAxisSet);
    EXPECT_TRUE(p.bottomArea.empty());
}

// A small measurement file: vertical 1 valid with 20 cells, vertical 2 invalid.
class TarvoProfileTest : public ::testing::Test {
protected:
    tarvo_test::TempDir dir;
    // The file sits in a MEAS subfolder of the temporary directory.
    std::string path = dir.file("MEAS/Verticals.dat");
    CDischarge d;
    RecordingUserInterface ui;

    void write(std::vector<tarvo_test::Record> records) { tarvo_test::writeBytes(path, tarvo_test::join(records)); }
    // Each record has 20 cells. carried14 = 12 is what appears as the "12" in the profiles field,
    // and heading 123.4 and pitch 0 are echoed by the panel.
    static tarvo_test::Record record(int16_t number, float position) {
        tarvo_test::Record r(number, position, 20);
        r.id.carried14 = 12;
        r.sensor.pitch = 0;
        r.sensor.heading = 123.4f;
        return r;
    }
    // The profile of record k of the file.
    float horizontal(int k, float v1, float v2) {
        // Opens a fresh reader each time and computes through TarvoProfile, so the expected axis
        // values come from the same code the view uses.
        TarvoVerticalReader reader(path, d);
        return TarvoProfile(d, *reader.read(k)).HorizontalVelocity(v1, v2);
    }
    float beam3Horizontal(int k, float v3) {
        TarvoVerticalReader reader(path, d);
        return TarvoProfile(d, *reader.read(k)).Beam3HorizontalVelocity(v3);
    }
};

TEST_F(TarvoProfileTest, FieldsSeriesAndList) {
    auto r1 = record(1, 3.0f);
    auto r2 = record(2, 5.0f);
    r2.id.valid = 0;
    write({r1, r2});
    DischargeResult result;
    d.config.edge2Position = 10;
    // Both records are listed, the invalid one included. The discharge is computed so that
    // vertical 0 has a mean velocity and q to compare with.
    ASSERT_EQ(LoadTarvoVerticalList(d, path), 2);
    ComputeTarvoDischarge(d, result);

    // Verticals are numbered from 1, and on success result is the number shown.
    TarvoProfileView v = ShowTarvoProfile(d, 1, path, {}, &ui);
    ASSERT_EQ(v.result, 1);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(v.countCaption, "Nr.of Profiles");
    EXPECT_TRUE(v.valid);
    EXPECT_EQ(v.colour, chart_colour::Blue);
    EXPECT_EQ(v.fields.get(PanelField::ProfilesOrCoefficient), "12");
    EXPECT_EQ(v.fields.get(PanelField::GoodCells), "10"); // (1.5 - 0.2) x 80 % / 0.1 = 10.4
    EXPECT_EQ(v.fields.get(PanelField::Position), "3.00");
    EXPECT_EQ(v.fields.get(PanelField::Depth), "1.50");
    EXPECT_EQ(v.fields.get(PanelField::MeanVelocity), strf("%.3f", static_cast<double>(d.Vertical(0).meanVelocity)));
    EXPECT_EQ(v.fields.get(PanelField::Discharge), strf("%.3f", static_cast<double>(d.Vertical(0).q)));
    EXPECT_NE(v.fields.get(PanelField::Discharge), "0.000");
    EXPECT_EQ(v.fields.get(PanelField::Heading), "123.4");
    EXPECT_EQ(v.fields.get(PanelField::Pitch), "0.0");
    EXPECT_EQ(v.fields.get(PanelField::CellSize), "0.10");

    // Ten cells are used and the other ten are unused, matching the "10" in the good-cells field.
    EXPECT_EQ(v.vx.size(), 10u);
    EXPECT_EQ(v.unusedCells.size(), 10u);
    EXPECT_EQ(v.amp1.size(), 20u);
    EXPECT_EQ(v.beam3.size(), 19u); // cells below the beam-3 count
    EXPECT_EQ(v.vBeam3.size(), 19u);
    // The list holds one header line plus one line per cell. Depths go down 0.1 per cell: -0.30 -
    // 19 x 0.1 = -2.20 for cell 20.
    ASSERT_EQ(v.list.size(), 21u);
    EXPECT_EQ(v.list[0], "Nr  Depth V1    V2    V3   A1  A2  A3");
    EXPECT_EQ(v.list[1], "01:-0.30 -0.20  0.20 -0.40 120 120 120");
    EXPECT_EQ(v.list[20], "20:-2.20 -0.20  0.20 -0.40 101 101 101");
    ASSERT_EQ(v.verticalMarker.size(), 2u);
    // The marker runs from the measured depth of -1.5 up to the surface.
    EXPECT_EQ(v.verticalMarker.points[0].y, -1.5);
    EXPECT_EQ(v.verticalMarker.points[1].y, 0);
    ASSERT_EQ(v.depthFromBeams.size(), 2u);
    EXPECT_EQ(v.depthFromBeams.points[1].x, AmplitudeAxisMaximum);

    // Velocity axis: 0 (all positive) to 1.1 x the largest used velocity.
    const double h = horizontal(0, -0.2f, 0.2f), h3 = beam3Horizontal(0, -0.4f);
    EXPECT_EQ(v.velocityAxis.minimum, 0);
    EXPECT_NEAR(v.velocityAxis.maximum, 1.1 * std::max(h, h3), 1e-9);
    ASSERT_TRUE(v.profile.leftAxisSet);
    // -1.65 is 1.1 times the vertical's depth of 1.5, and the profile's bottom area spans the
    // velocity axis.
    EXPECT_NEAR(v.profile.leftAxis.minimum, -1.65, 1e-6);
    EXPECT_EQ(v.profile.bottomArea.points[1].x, v.velocityAxis.maximum);

    // The invalid vertical is drawn grey; its discharge is what it would add between its valid
    // neighbour at 3 and the edge at 10: same cells, so the same mean velocity, over 3.5 m x 1.5 m.
    v = ShowTarvoProfile(d, 2, path, {}, &ui);
    ASSERT_EQ(v.result, 2);
    EXPECT_FALSE(v.valid);
    EXPECT_EQ(v.colour, chart_colour::Grey);
    // This also pins the raw numeric value of the grey constant.
    EXPECT_EQ(v.colour, 8421504u);
    EXPECT_EQ(v.verticalMarker.points[0].colour, chart_colour::Grey);
    EXPECT_EQ(v.fields.get(PanelField::Discharge), strf("%.3f", static_cast<double>(d.Vertical(0).meanVelocity) * 3.5 * 1.5));
    EXPECT_NE(v.fields.get(PanelField::Discharge), "0.000");
}

TEST_F(TarvoProfileTest, NegativeVelocityMovesTheAxisMinimum) {
    auto r = record(1, 3.0f);
    // Swapping the signs of beams 1 and 2 in one cell makes that cell's horizontal velocity
    // negative.
    r.cells[2].beam1 = 0.3f;
    r.cells[2].beam2 = -0.3f;
    write({r});
    const TarvoProfileView v = ShowTarvoProfile(d, 1, path, {}, &ui);
    ASSERT_EQ(v.result, 1);
    const double negative = horizontal(0, 0.3f, -0.3f);
    ASSERT_LT(negative, 0);
    // With a negative used velocity, the axis minimum becomes 1.1 times that value instead of 0.
    EXPECT_NEAR(v.velocityAxis.minimum, 1.1 * negative, 1e-9);
}

TEST_F(TarvoProfileTest, BeamThreeOnlyBelowTheThreshold) {
    write({record(1, 3.0f)});
    d.settings.useOnlyBeam3BelowThreshold = true;
    // The threshold of 2 is deeper than the vertical, so only beam 3 is used: no cell reaches vx,
    // and all 20 cells count as unused.
    d.settings.beam3Threshold = 2.0f; // the vertical is 1.5 deep
    const TarvoProfileView v = ShowTarvoProfile(d, 1, path, {}, &ui);
    EXPECT_TRUE(v.vx.empty());
    EXPECT_EQ(v.unusedCells.size(), 20u);
    EXPECT_EQ(v.vBeam3.size(), 19u);
}

TEST_F(TarvoProfileTest, FailuresAndMissingCell) {
    auto r = record(1, 3.0f);
    r.cells[4].velocity = std::numeric_limits<float>::quiet_NaN(); // dropped on reading
    write({r});

    // Number 0 gives -2. A number past the file's records, or a missing file, gives -1 with the
    // content untouched and no message.
    EXPECT_EQ(ShowTarvoProfile(d, 0, path, {}, &ui).result, -2);
    const TarvoProfileView beyond = ShowTarvoProfile(d, 2, path, {}, &ui);
    EXPECT_EQ(beyond.result, -1);
    EXPECT_FALSE(beyond.contentChanged);
    const TarvoProfileView noFile = ShowTarvoProfile(d, 1, dir.file("none.dat"), {}, &ui);
    EXPECT_EQ(noFile.result, -1);
    EXPECT_FALSE(noFile.contentChanged);
    EXPECT_TRUE(ui.calls.empty());

    // The NaN cell is dropped on reading, so viewing fails after drawing and shows one message.
    // That leaves 19 amplitudes and a list of one header plus 19 rows.
    const TarvoProfileView v = ShowTarvoProfile(d, 1, path, {}, &ui);
    EXPECT_EQ(v.result, -1);
    EXPECT_TRUE(v.contentChanged);
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].text, "Error while viewing profile");
    EXPECT_EQ(v.amp1.size(), 19u); // the cells drawn so far stay
    EXPECT_EQ(v.list.size(), 20u);
}

TEST_F(TarvoProfileTest, ZeroDepthVertical) {
    auto r = record(1, 3.0f);
    r.sensor.depth = 0;
    write({r});
    const TarvoProfileView v = ShowTarvoProfile(d, 1, path, {}, &ui);
    ASSERT_EQ(v.result, 1);
    EXPECT_TRUE(v.profile.powerLaw.empty());
    EXPECT_EQ(v.profile.meanVelocity.size(), 1u);
    EXPECT_FALSE(v.profile.leftAxisSet);
    // With depth 0 no usable profile exists, so the mean velocity is shown as zero.
    EXPECT_EQ(v.fields.get(PanelField::MeanVelocity), "0.000"); // no usable profile
}

// Point measurement with vertical 2 of three points, vertical 3 empty.
class PointVerticalTest : public ::testing::Test {
protected:
    PointMeasurement m;
    CDischarge d;

    void SetUp() override {
        m.InitialiseSlots();
        // Point depths and speeds are stored as integers in thousandths: 240 is drawn at -0.24 and
        // 512 as 0.512.
        PointVertical& v = m.verticals[2];
        v.state = 1;
        v.number = 2;
        v.method = ThreePoints;
        v.pointCount = 3;
        v.position = 4.5f;
        v.depth = 1.2f;
        v.meanVelocity = 0.4567f;
        v.q = 0.1234f;
        v.bottomCoefficient = 0.86f;
        v.iceBottomDepth = 0.25f;
        const int32_t depths[] = {240, 720, 960}, speeds[] = {512, 430, 300};
        for (int i = 0; i < 3; ++i) {
            v.points[static_cast<size_t>(i)].valid = 1;
            v.points[static_cast<size_t>(i)].pointDepth = depths[i];
            v.points[static_cast<size_t>(i)].vx = speeds[i];
        }
    }
    // The fourth argument is the number of the last vertical. With 3, slot 3 is the last, which
    // changes the Torvel outcome for an empty slot.
    PointVerticalView show(int n, bool torvel = false) { return ShowPointVertical(m, d, n, 5, torvel, {}); }
};

TEST_F(PointVerticalTest, ArrowsFieldsAxesAndList) {
    PointVerticalView v = show(2);
    ASSERT_EQ(v.outcome, PointVerticalOutcome::Shown);
    EXPECT_EQ(v.countCaption, "Bottom Coeff.");
    EXPECT_TRUE(v.valid);
    EXPECT_FALSE(v.numberFieldRed);
    EXPECT_EQ(v.colour, chart_colour::Blue);
    EXPECT_EQ(v.fields.get(PanelField::Position), "4.50");
    // The depth field shows the depth negated, with three decimals.
    EXPECT_EQ(v.fields.get(PanelField::Depth), "-1.200");
    EXPECT_EQ(v.fields.get(PanelField::GoodCells), "3");
    EXPECT_EQ(v.fields.get(PanelField::ProfilesOrCoefficient), "0.86");
    EXPECT_EQ(v.fields.get(PanelField::CalculationMethod), "Measure Method 3 Points");
    EXPECT_EQ(v.fields.get(PanelField::MeanVelocity), "0.457");
    EXPECT_EQ(v.fields.get(PanelField::Discharge), "0.123");
    EXPECT_FALSE(v.bottomCoefficientEnabled);

    ASSERT_EQ(v.arrows.size(), 3u);
    EXPECT_EQ(v.arrows[0].x0, 0);
    EXPECT_NEAR(v.arrows[0].y0, -0.24, 1e-12);
    EXPECT_NEAR(v.arrows[0].x1, 0.512, 1e-12);
    EXPECT_EQ(v.arrows[0].y1, v.arrows[0].y0);
    // The arrow label is the velocity right-aligned in ten characters.
    EXPECT_EQ(v.arrows[0].label, "     0.512");
    EXPECT_EQ(v.list, (std::vector<std::string>{"Nr\tDepth\tVelocity\t", "00:\t-0.24\t0.512  ",
                                                 "01:\t-0.72\t0.430  ", "02:\t-0.96\t0.300  "}));

    ASSERT_TRUE(v.axesSet);
    // With all velocities positive the axis starts at -0.1 and ends at 1.1 x 0.512. The left axis
    // runs from 1.1 times the depth down to 0.005 above the surface.
    EXPECT_NEAR(v.bottomAxis.minimum, -0.1, 1e-12);
    EXPECT_NEAR(v.bottomAxis.maximum, 1.1 * 0.512, 1e-12);
    EXPECT_NEAR(v.leftAxis.minimum, -1.1 * 1.2, 1e-6);
    EXPECT_NEAR(v.leftAxis.maximum, 0.005, 1e-12);
    ASSERT_EQ(v.bottomArea.size(), 2u);
    EXPECT_EQ(v.bottomArea.points[0].x, v.bottomAxis.minimum);
    EXPECT_NEAR(v.bottomArea.points[1].y, -1.2, 1e-6);
    EXPECT_TRUE(v.ice.empty()); // not an ice method
    ASSERT_EQ(v.vertical2.size(), 2u);
    EXPECT_NEAR(v.vertical2.points[0].y, 0.005, 1e-12);
    ASSERT_TRUE(v.verticalMarkerSet);
    EXPECT_NEAR(v.verticalMarker.points[0].x, 4.5, 1e-6);
    EXPECT_EQ(v.gridRowText, "2");

    // Multipoint verticals let the bottom coefficient be edited; ice methods draw the ice bottom.
    m.verticals[2].method = Multipoint;
    d.measurement.measurementMethod = IceTwoPoint;
    v = show(2);
    EXPECT_TRUE(v.bottomCoefficientEnabled);
    EXPECT_EQ(v.fields.get(PanelField::CalculationMethod), "Measure Method Multipoint");
    ASSERT_EQ(v.ice.size(), 2u);
    EXPECT_NEAR(v.ice.points[1].y, -0.25, 1e-6);
}

TEST_F(PointVerticalTest, AxisRulesForNegativeAndZeroVelocities) {
    auto& p = m.verticals[2].points;
    // One negative point: the minimum is 1.1 x -0.2 = -0.22, and the maximum uses the largest
    // remaining velocity, 0.430.
    p[0].vx = -200;
    PointVerticalView v = show(2);
    EXPECT_NEAR(v.bottomAxis.minimum, -0.22, 1e-12);
    EXPECT_NEAR(v.bottomAxis.maximum, 1.1 * 0.430, 1e-12);

    // All at -0.1: the minimum is -0.11, and with no positive velocity the maximum falls back to
    // 0.1.
    for (auto& pt : p) pt.vx = -100;
    v = show(2);
    EXPECT_NEAR(v.bottomAxis.minimum, -0.11, 1e-12);
    EXPECT_NEAR(v.bottomAxis.maximum, 0.1, 1e-12);

    for (auto& pt : p) pt.vx = 0;
    v = show(2);
    EXPECT_EQ(v.bottomAxis.minimum, 0);
    EXPECT_NEAR(v.bottomAxis.maximum, 0.1, 1e-12); // never an empty range
}

TEST_F(PointVerticalTest, EmptyInvalidAndShallowVerticals) {
    // Torvel: an empty slot moves on to the next vertical, except at the last one.
    EXPECT_EQ(show(3, true).outcome, PointVerticalOutcome::EmptySlotNext);
    EXPECT_EQ(ShowPointVertical(m, d, 3, 3, true, {}).outcome, PointVerticalOutcome::EmptySlotLast);

    // A ZOX slot without points empties the fields and turns the number red.
    PointVerticalView v = show(3);
    EXPECT_EQ(v.outcome, PointVerticalOutcome::NoPoints);
    EXPECT_TRUE(v.numberFieldRed);
    for (PanelField emptied : {PanelField::GoodCells, PanelField::CalculationMethod, PanelField::MeanVelocity,
                               PanelField::Discharge}) {
        EXPECT_TRUE(v.fields.filled(emptied)); // emptied, not left as they were
        EXPECT_EQ(v.fields.get(emptied), "");
    }
    EXPECT_FALSE(v.verticalMarkerSet);

    // An excluded vertical is grey with a red number field.
    m.verticals[2].state = 0;
    v = show(2);
    EXPECT_EQ(v.outcome, PointVerticalOutcome::Shown);
    EXPECT_EQ(v.colour, chart_colour::Grey);
    EXPECT_TRUE(v.numberFieldRed);

    // Depth 0: the marker is set, the rest keeps its previous content.
    m.verticals[2].depth = 0;
    v = show(2);
    EXPECT_EQ(v.outcome, PointVerticalOutcome::NoDepth);
    EXPECT_TRUE(v.verticalMarkerSet);
    EXPECT_TRUE(v.arrows.empty());
    EXPECT_FALSE(v.fields.filled(PanelField::MeanVelocity));

    // 0 and 100 both fall outside the slots and give OutOfRange.
    EXPECT_EQ(show(0).outcome, PointVerticalOutcome::OutOfRange);
    EXPECT_EQ(show(100).outcome, PointVerticalOutcome::OutOfRange);
}

} // namespace
} // namespace fm
