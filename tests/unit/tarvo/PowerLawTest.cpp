#include "core/compute/PowerLaw.h"

#include <gtest/gtest.h>

#include <cmath>

using fm::CDischarge;

namespace {
// A measurement, one record and the record's profile under the measurement.
class PowerLaw : public ::testing::Test {
protected:
    CDischarge d;
    fm::TarvoVerticalRecord r;
    fm::TarvoProfile p{d, r};
};
using TarvoUncertainty = PowerLaw;

// A record with n cells of the given beam velocities.
void setVertical(fm::TarvoVerticalRecord& r, float depth, float blanking, float cellSize, int n, float pitch = 0) {
    r = {};
    r.identification.cellCount = static_cast<int16_t>(n);
    r.sensor.depth = depth;
    r.sensor.pitch = pitch;
    r.cellSize = cellSize;
    r.blanking = blanking;
    r.cells.clear();
    for (int i = 0; i < n; ++i) {
        fm::TarvoCell c;
        c.beam1 = -0.5f;
        c.beam2 = 0.5f;
        c.beam3 = -1.0f;
        r.AddCell(c);
    }
}
} // namespace

TEST_F(PowerLaw, GoodCellCounts) {
    setVertical(r, 5.0f, 0.5f, 0.25f, 30);
    EXPECT_EQ(p.GoodCellCount(1), 14); // 3.6 / 0.25 = 14.4
    EXPECT_EQ(p.GoodCellCount(2), 14);
    setVertical(r, 5.0f, 0.5f, 0.25f, 10);
    EXPECT_EQ(p.GoodCellCount(1), 10); // capped by the record's cells
    setVertical(r, 5.0f, 0.5f, 0.0f, 30);
    EXPECT_EQ(p.GoodCellCount(1), 0);
    setVertical(r, 0.1f, 0.5f, 0.25f, 30);
    EXPECT_LT(p.GoodCellCount(1), 0); // depth above the blanking: no good cells
}

TEST_F(PowerLaw, HorizontalVelocities) {
    setVertical(r, 2, 0.1f, 0.1f, 5);
    EXPECT_NEAR(p.HorizontalVelocity(-1, 1), 0.5 * 2 / std::sin(25 * M_PI / 180), 1e-5);
    EXPECT_NEAR(p.HorizontalVelocity(-1, 1), 2.366, 1e-3);
    EXPECT_NEAR(p.Beam3HorizontalVelocity(-1), 1 / std::cos(20 * M_PI / 180), 1e-5);

    // At +/-25 degrees one beam is vertical; the other gives the velocity alone, finite.
    const double u = 0.8, s50 = std::sin(50 * M_PI / 180);
    r.sensor.pitch = 25;
    EXPECT_NEAR(p.HorizontalVelocity(static_cast<float>(-u * s50), 0.0f), u, 1e-5);
    r.sensor.pitch = -25;
    EXPECT_NEAR(p.HorizontalVelocity(0.0f, static_cast<float>(u * s50)), u, 1e-5);
    // Elsewhere both beams agree on a purely horizontal flow.
    for (float pitch : {-10.0f, 3.0f, 24.0f}) {
        r.sensor.pitch = pitch;
        const double a = pitch * M_PI / 180;
        const float v1 = static_cast<float>(-u * std::sin(25 * M_PI / 180 + a));
        const float v2 = static_cast<float>(u * std::sin(25 * M_PI / 180 - a));
        EXPECT_NEAR(p.HorizontalVelocity(v1, v2), u, 1e-4) << pitch;
    }
}

TEST_F(PowerLaw, MeanVelocityOfAnIdealProfile) {
    // Cells sampled from v(z) = vs (z/D)^(1/6) must give back the depth average 6/7 vs.
    d.config.immersion = 0.1f;
    const float depth = 3.0f, blanking = 0.2f, cs = 0.05f;
    const int n = 60;
    setVertical(r, depth, blanking, cs, n, 0);
    const double D = depth + 0.1, vs = 1.2;
    const double s25 = std::sin(25 * M_PI / 180), c20 = std::cos(20 * M_PI / 180);
    r.cells.clear();
    for (int k = 1; k <= n; ++k) {
        const double z12 = std::max(0.0, D - p.CellDepthBeams12(k));
        const double z3 = std::max(0.0, D - p.CellDepthBeam3(k));
        const double v12 = vs * std::pow(z12 / D, 1 / 6.0), v3 = vs * std::pow(z3 / D, 1 / 6.0);
        fm::TarvoCell c;
        c.beam1 = static_cast<float>(-v12 * s25);
        c.beam2 = static_cast<float>(v12 * s25);
        c.beam3 = static_cast<float>(-v3 * c20);
        r.AddCell(c);
    }
    EXPECT_NEAR(p.VerticalMeanVelocity(), 6.0 / 7.0 * vs, 0.01);
    d.settings.useBeam3 = false;
    EXPECT_NEAR(p.VerticalMeanVelocity(), 6.0 / 7.0 * vs, 0.01);
}

TEST_F(PowerLaw, BeamSelectionAndNoProfile) {
    // Beam 3 sees twice the horizontal velocity of beams 1/2, so the selection is visible.
    auto prepare = [&](float depth) {
        setVertical(r, depth, 0.05f, 0.05f, 20);
        r.cells.clear();
        for (int i = 0; i < 20; ++i) {
            fm::TarvoCell c;
            c.beam1 = -0.5f;
            c.beam2 = 0.5f;
            c.beam3 = -5.0f;
            r.AddCell(c);
        }
    };
    d.settings.useOnlyBeam3BelowThreshold = true;
    d.settings.beam3Threshold = 1.0f;
    prepare(0.8f);
    const float beam3Only = p.VerticalMeanVelocity();
    d.settings.useOnlyBeam3BelowThreshold = false;
    const float all = p.VerticalMeanVelocity();
    d.settings.useBeam3 = false;
    const float beams12 = p.VerticalMeanVelocity();
    EXPECT_GT(beam3Only, all);
    EXPECT_GT(all, beams12);
    d.settings.useBeam3 = true;
    d.settings.useOnlyBeam3BelowThreshold = true;
    prepare(1.2f); // deeper than the threshold: all beams
    d.settings.useOnlyBeam3BelowThreshold = false;
    const float all12 = p.VerticalMeanVelocity();
    d.settings.useOnlyBeam3BelowThreshold = true;
    EXPECT_EQ(p.VerticalMeanVelocity(), all12);

    // No good cell on beam 3 (steep beam 3 at pitch -60) while beams 1/2 have one: no profile,
    // even with beam 3 switched off.
    setVertical(r, 0.825f, 0.5f, 0.25f, 30, -60.0f);
    d.settings.useBeam3 = false;
    d.settings.useOnlyBeam3BelowThreshold = false;
    EXPECT_EQ(p.GoodCellCount(1), 1);
    EXPECT_EQ(p.GoodCellCount(3), 0);
    EXPECT_EQ(p.VerticalMeanVelocity(), -999.0f);
    // Good cells beyond the cells actually held are not indexed.
    setVertical(r, 5.0f, 0.5f, 0.25f, 30);
    r.cells.clear();
    EXPECT_EQ(p.VerticalMeanVelocity(), -999.0f);
}

TEST_F(PowerLaw, ExponentChangesTheFit) {
    setVertical(r, 3.0f, 0.2f, 0.1f, 25);
    const float m6 = p.VerticalMeanVelocity();
    ASSERT_TRUE(d.SetPowerLawExponent(2));
    EXPECT_NE(p.VerticalMeanVelocity(), m6);
    EXPECT_TRUE(std::isfinite(p.VerticalMeanVelocity()));
}

TEST_F(PowerLaw, FindBottom) {
    auto prepare = [&](int peakCell, float blanking) {
        setVertical(r, 3.0f, blanking, 0.1f, 30);
        d.config.cellSize = 0.1f;
        r.cells.clear();
        for (int i = 0; i < 30; ++i) {
            fm::TarvoCell c;
            const int dist = std::abs(i - peakCell);
            c.signal1 = c.signal2 = static_cast<int16_t>(dist == 0 ? 200 : dist == 1 ? 150 : 60 - i);
            r.AddCell(c);
        }
    };
    prepare(29, 0.3f);
    EXPECT_EQ(p.FindBottom().status, -1); // strongest echo in the last cell
    prepare(0, 0.3f);
    EXPECT_EQ(p.FindBottom().status, -1);

    prepare(20, 0.3f);
    auto b = p.FindBottom();
    EXPECT_EQ(b.status, 0);
    EXPECT_NEAR(b.distance, 21 * 0.1 + 0.3, 0.1);

    // Blanking 0: the first cell lies at range 0; still a finite bed.
    prepare(1, 0.0f);
    b = p.FindBottom();
    EXPECT_EQ(b.status, 0);
    EXPECT_TRUE(std::isfinite(b.distance));
}

TEST_F(TarvoUncertainty, RelativeStdQBounds) {
    r.sensor.depth = 2.0f;
    r.statistics.stdDepth = NAN;
    r.statistics.stdMeanVelocity = NAN;
    EXPECT_NEAR(p.RelativeStdQ(0.5f), std::sqrt(0.02), 1e-6); // both at their 10 % bound: 0.141
    r.statistics.stdDepth = 0.02f;
    r.statistics.stdMeanVelocity = 0.03f;
    EXPECT_NEAR(p.RelativeStdQ(0.5f), std::sqrt(0.01 * 0.01 + 0.06 * 0.06), 1e-6);
    EXPECT_EQ(p.RelativeStdQ(0.0f), 0.0f);
    r.sensor.depth = 0.0f;
    EXPECT_EQ(p.RelativeStdQ(0.5f), 0.0f);
}
