#include "core/model/CDischarge.h"

#include <gtest/gtest.h>

#include <cmath>

using fm::CDischarge;

namespace {
// A current vertical with n cells of the given beam velocities.
void setVertical(CDischarge& d, float depth, float blanking, float cellSize, int n, float pitch = 0) {
    d.current = {};
    d.current.identification.cellCount = static_cast<int16_t>(n);
    d.current.sensor.depth = depth;
    d.current.sensor.pitch = pitch;
    d.current.cellSize = cellSize;
    d.current.blanking = blanking;
    d.ClearCells();
    for (int i = 0; i < n; ++i) {
        fm::TarvoCell c;
        c.beam1 = -0.5f;
        c.beam2 = 0.5f;
        c.beam3 = -1.0f;
        d.AddCell(c);
    }
}
} // namespace

TEST(PowerLaw, GoodCellCounts) {
    CDischarge d;
    setVertical(d, 5.0f, 0.5f, 0.25f, 30);
    EXPECT_EQ(d.GoodCellCount(1), 14); // 3.6 / 0.25 = 14.4
    EXPECT_EQ(d.GoodCellCount(2), 14);
    setVertical(d, 5.0f, 0.5f, 0.25f, 10);
    EXPECT_EQ(d.GoodCellCount(1), 10); // capped by the record's cells
    setVertical(d, 5.0f, 0.5f, 0.0f, 30);
    EXPECT_EQ(d.GoodCellCount(1), 0);
    setVertical(d, 0.1f, 0.5f, 0.25f, 30);
    EXPECT_LT(d.GoodCellCount(1), 0); // depth above the blanking: no good cells
}

TEST(PowerLaw, HorizontalVelocities) {
    CDischarge d;
    setVertical(d, 2, 0.1f, 0.1f, 5);
    EXPECT_NEAR(d.HorizontalVelocity(-1, 1), 0.5 * 2 / std::sin(25 * M_PI / 180), 1e-5);
    EXPECT_NEAR(d.HorizontalVelocity(-1, 1), 2.366, 1e-3);
    EXPECT_NEAR(d.Beam3HorizontalVelocity(-1), 1 / std::cos(20 * M_PI / 180), 1e-5);

    // At +/-25 degrees one beam is vertical; the other gives the velocity alone, finite.
    const double u = 0.8, s50 = std::sin(50 * M_PI / 180);
    d.current.sensor.pitch = 25;
    EXPECT_NEAR(d.HorizontalVelocity(static_cast<float>(-u * s50), 0.0f), u, 1e-5);
    d.current.sensor.pitch = -25;
    EXPECT_NEAR(d.HorizontalVelocity(0.0f, static_cast<float>(u * s50)), u, 1e-5);
    // Elsewhere both beams agree on a purely horizontal flow.
    for (float pitch : {-10.0f, 3.0f, 24.0f}) {
        d.current.sensor.pitch = pitch;
        const double p = pitch * M_PI / 180;
        const float v1 = static_cast<float>(-u * std::sin(25 * M_PI / 180 + p));
        const float v2 = static_cast<float>(u * std::sin(25 * M_PI / 180 - p));
        EXPECT_NEAR(d.HorizontalVelocity(v1, v2), u, 1e-4) << pitch;
    }
}

TEST(PowerLaw, MeanVelocityOfAnIdealProfile) {
    // Cells sampled from v(z) = vs (z/D)^(1/6) must give back the depth average 6/7 vs.
    CDischarge d;
    d.config.immersion = 0.1f;
    const float depth = 3.0f, blanking = 0.2f, cs = 0.05f;
    const int n = 60;
    setVertical(d, depth, blanking, cs, n, 0);
    const double D = depth + 0.1, vs = 1.2;
    const double s25 = std::sin(25 * M_PI / 180), c20 = std::cos(20 * M_PI / 180);
    d.ClearCells();
    for (int k = 1; k <= n; ++k) {
        const double z12 = std::max(0.0, D - d.CellDepthBeams12(k));
        const double z3 = std::max(0.0, D - d.CellDepthBeam3(k));
        const double v12 = vs * std::pow(z12 / D, 1 / 6.0), v3 = vs * std::pow(z3 / D, 1 / 6.0);
        fm::TarvoCell c;
        c.beam1 = static_cast<float>(-v12 * s25);
        c.beam2 = static_cast<float>(v12 * s25);
        c.beam3 = static_cast<float>(-v3 * c20);
        d.AddCell(c);
    }
    EXPECT_NEAR(d.VerticalMeanVelocity(), 6.0 / 7.0 * vs, 0.01);
    d.settings.useBeam3 = false;
    EXPECT_NEAR(d.VerticalMeanVelocity(), 6.0 / 7.0 * vs, 0.01);
}

TEST(PowerLaw, BeamSelectionAndNoProfile) {
    CDischarge d;
    // Beam 3 sees twice the horizontal velocity of beams 1/2, so the selection is visible.
    auto prepare = [&](float depth) {
        setVertical(d, depth, 0.05f, 0.05f, 20);
        d.ClearCells();
        for (int i = 0; i < 20; ++i) {
            fm::TarvoCell c;
            c.beam1 = -0.5f;
            c.beam2 = 0.5f;
            c.beam3 = -5.0f;
            d.AddCell(c);
        }
    };
    d.settings.useOnlyBeam3BelowThreshold = true;
    d.settings.beam3Threshold = 1.0f;
    prepare(0.8f);
    const float beam3Only = d.VerticalMeanVelocity();
    d.settings.useOnlyBeam3BelowThreshold = false;
    const float all = d.VerticalMeanVelocity();
    d.settings.useBeam3 = false;
    const float beams12 = d.VerticalMeanVelocity();
    EXPECT_GT(beam3Only, all);
    EXPECT_GT(all, beams12);
    d.settings.useBeam3 = true;
    d.settings.useOnlyBeam3BelowThreshold = true;
    prepare(1.2f); // deeper than the threshold: all beams
    d.settings.useOnlyBeam3BelowThreshold = false;
    const float all12 = d.VerticalMeanVelocity();
    d.settings.useOnlyBeam3BelowThreshold = true;
    EXPECT_EQ(d.VerticalMeanVelocity(), all12);

    // No good cell on beam 3 (steep beam 3 at pitch -60) while beams 1/2 have one: no profile,
    // even with beam 3 switched off.
    setVertical(d, 0.825f, 0.5f, 0.25f, 30, -60.0f);
    d.settings.useBeam3 = false;
    d.settings.useOnlyBeam3BelowThreshold = false;
    EXPECT_EQ(d.GoodCellCount(1), 1);
    EXPECT_EQ(d.GoodCellCount(3), 0);
    EXPECT_EQ(d.VerticalMeanVelocity(), -999.0f);
    // Good cells beyond the cells actually held are not indexed.
    setVertical(d, 5.0f, 0.5f, 0.25f, 30);
    d.ClearCells();
    EXPECT_EQ(d.VerticalMeanVelocity(), -999.0f);
}

TEST(PowerLaw, ExponentChangesTheFit) {
    CDischarge d;
    setVertical(d, 3.0f, 0.2f, 0.1f, 25);
    const float m6 = d.VerticalMeanVelocity();
    ASSERT_TRUE(d.SetPowerLawExponent(2));
    EXPECT_NE(d.VerticalMeanVelocity(), m6);
    EXPECT_TRUE(std::isfinite(d.VerticalMeanVelocity()));
}

TEST(PowerLaw, FindBottom) {
    CDischarge d;
    auto prepare = [&](int peakCell, float blanking) {
        setVertical(d, 3.0f, blanking, 0.1f, 30);
        d.config.cellSize = 0.1f;
        d.ClearCells();
        for (int i = 0; i < 30; ++i) {
            fm::TarvoCell c;
            const int dist = std::abs(i - peakCell);
            c.signal1 = c.signal2 = static_cast<int16_t>(dist == 0 ? 200 : dist == 1 ? 150 : 60 - i);
            d.AddCell(c);
        }
    };
    prepare(29, 0.3f);
    EXPECT_EQ(d.FindBottom().status, -1); // strongest echo in the last cell
    prepare(0, 0.3f);
    EXPECT_EQ(d.FindBottom().status, -1);

    prepare(20, 0.3f);
    auto b = d.FindBottom();
    EXPECT_EQ(b.status, 0);
    EXPECT_NEAR(b.distance, 21 * 0.1 + 0.3, 0.1);

    // Blanking 0: the first cell lies at range 0; still a finite bed.
    prepare(1, 0.0f);
    b = d.FindBottom();
    EXPECT_EQ(b.status, 0);
    EXPECT_TRUE(std::isfinite(b.distance));
}

TEST(TarvoUncertainty, RelativeStdQBounds) {
    CDischarge d;
    d.current.sensor.depth = 2.0f;
    d.current.statistics.stdDepth = NAN;
    d.current.statistics.stdMeanVelocity = NAN;
    EXPECT_NEAR(d.RelativeStdQ(0.5f), std::sqrt(0.02), 1e-6); // both at their 10 % bound: 0.141
    d.current.statistics.stdDepth = 0.02f;
    d.current.statistics.stdMeanVelocity = 0.03f;
    EXPECT_NEAR(d.RelativeStdQ(0.5f), std::sqrt(0.01 * 0.01 + 0.06 * 0.06), 1e-6);
    EXPECT_EQ(d.RelativeStdQ(0.0f), 0.0f);
    d.current.sensor.depth = 0.0f;
    EXPECT_EQ(d.RelativeStdQ(0.5f), 0.0f);
}
