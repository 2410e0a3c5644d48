/*
 * Checks ComputeTarvoDischarge on small hand-built measurements whose results can be worked out by
 * hand. The function returns the total discharge, fills a DischargeResult and writes per-vertical
 * values back into the list: segment width, neighbours, q and edge discharge. setEdges writes both
 * bank edges into the configuration. addVertical appends a valid vertical whose index is its place
 * in the list.
 */
#include "core/compute/TarvoDischarge.h"
#include "core/model/CDischarge.h"

#include <gtest/gtest.h>

#include <cmath>

using fm::CDischarge;

namespace {
// The index comes from VerticalCount() before the add, so verticals get 0, 1, 2 in call order;
// relStd goes to relStdQ, which feeds dischargeStd.
void addVertical(CDischarge& d, float position, float depth, float velocity, float heading = 0, float relStd = 0) {
    fm::MeasuredVertical v;
    v.valid = 1;
    v.position = position;
    v.depth = depth;
    v.meanVelocity = velocity;
    v.heading = heading;
    v.relStdQ = relStd;
    v.index = static_cast<int16_t>(d.VerticalCount());
    d.AddVertical(v);
}
void setEdges(CDischarge& d, float e1, float d1, float f1, float e2, float d2, float f2) {
    d.config.edge1Position = e1;
    d.config.edge1Depth = d1;
    d.config.edge1Factor = f1;
    d.config.edge2Position = e2;
    d.config.edge2Depth = d2;
    d.config.edge2Factor = f2;
}
} // namespace

// Each width is half the distance to each neighbour, (4 - 0) / 2 = 2 for the vertical at 2, so q =
// 2 x 1 x 1 = 2 and Q = 6. Edge depths of 0 add no edge discharge or area, so meanDepth is 6 / 8
// and meanVelocity is 6 / 6.
TEST(TarvoDischarge, ThreeVerticals) {
    CDischarge d;
    setEdges(d, 0, 0, 0.5f, 8, 0, 0.5f);
    for (float p : {2.0f, 4.0f, 6.0f}) addVertical(d, p, 1, 1, 0, 0.1f);
    fm::DischargeResult r;
    EXPECT_FLOAT_EQ(ComputeTarvoDischarge(d, r), 6.0f);
    EXPECT_FLOAT_EQ(r.discharge, 6.0f);
    EXPECT_FLOAT_EQ(r.width, 8.0f);
    EXPECT_FLOAT_EQ(r.area, 6.0f);
    EXPECT_FLOAT_EQ(r.meanDepth, 0.75f);
    EXPECT_FLOAT_EQ(r.meanVelocity, 1.0f);
    // A relative deviation of 0.1 on each q of 2 is 0.2, and the three are added in quadrature:
    // sqrt(0.12), about 0.346.
    EXPECT_NEAR(r.dischargeStd, std::sqrt(3 * 0.2 * 0.2), 1e-6);
    // Perimeter: |d1| + (0,0)-(2,1) + (2,1)-(4,1) + (4,1)-(6,1) + (6,1)-(8,0) + |d2|.
    EXPECT_NEAR(r.wettedPerimeter, 2 * std::sqrt(5.0) + 4, 1e-5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(d.Vertical(i).segmentWidth, 2.0f);
        EXPECT_FLOAT_EQ(d.Vertical(i).q, 2.0f);
    }
    EXPECT_EQ(d.Vertical(0).leftNeighbour, 0.0f);
    EXPECT_EQ(d.Vertical(2).rightNeighbour, 8.0f);
    EXPECT_EQ(d.Vertical(0).edgeDischarge, 0.0f);
    EXPECT_EQ(d.Vertical(2).edgeDischarge, 0.0f);
}

TEST(TarvoDischarge, EdgesSwappedAndOutside) {
    CDischarge d;
    setEdges(d, 20, 0.4f, 0.7f, 0, 0.2f, 0.6f); // descending: swapped, and stays so
    addVertical(d, 5, 1, 1);
    addVertical(d, 15, 1, 1);
    fm::DischargeResult r;
    ComputeTarvoDischarge(d, r);
    EXPECT_EQ(d.config.edge1Position, 0.0f);
    EXPECT_EQ(d.config.edge1Depth, 0.2f);
    EXPECT_EQ(d.config.edge1Factor, 0.6f);
    EXPECT_EQ(d.config.edge2Position, 20.0f);
    // Distance from edge to nearest vertical x edge depth x 0.5 x edge factor. The vertical at 5
    // is 5 from the new edge 1 at 0, so 5 x 0.2 x 0.5 x 0.6 = 0.3.
    EXPECT_FLOAT_EQ(d.Vertical(0).edgeDischarge, 5 * 0.2f * 0.5f * 0.6f);
    EXPECT_FLOAT_EQ(d.Vertical(1).edgeDischarge, 5 * 0.4f * 0.5f * 0.7f);

    // A first vertical outside the edges: no edge discharge, but its half distance is area.
    CDischarge e;
    setEdges(e, 2, 1, 0.5f, 10, 0, 0.5f);
    addVertical(e, 1, 1, 1);
    addVertical(e, 5, 1, 1);
    ComputeTarvoDischarge(e, r);
    EXPECT_EQ(e.Vertical(0).edgeDischarge, 0.0f);
    // The left neighbour of the first vertical is E1 = 2, so its width is 2 - 0.5.
    EXPECT_FLOAT_EQ(e.Vertical(0).segmentWidth, (5 - 1) * 0.5f + (1 - 2) * 0.5f);
    EXPECT_FLOAT_EQ(r.area, 0.5f + 1.5f + 4.5f);
}

TEST(TarvoDischarge, NeighbourSentinelsAndCompass) {
    CDischarge d;
    setEdges(d, 0, 0, 0, 2000, 0, 0);
    addVertical(d, 1, 1, 1);
    fm::DischargeResult r;
    ComputeTarvoDischarge(d, r);
    EXPECT_EQ(d.Vertical(0).rightNeighbour, 1.0f); // r = E2 = 2000 > 1000: left neighbour + 1
    // The right neighbour equals the vertical's own position, so only the left half counts: (1 -
    // 0) / 2 = 0.5.
    EXPECT_FLOAT_EQ(d.Vertical(0).segmentWidth, 0.5f);

    CDischarge c;
    setEdges(c, 0, 0, 0, 4, 0, 0);
    c.settings.useCompassCorrection = true;
    c.config.lineHeading = 90;
    addVertical(c, 1, 1, 1, 270); // g = 180 - 180 = 0
    addVertical(c, 2, 1, 1, 0);   // g = 90
    addVertical(c, 3, 1, 1, 60);  // g = 30
    ComputeTarvoDischarge(c, r);
    // Each vertical here has width 1, depth 1 and velocity 1, so its uncorrected q is 1 and the
    // expected values 0, 1 and 0.5 are the sines of the angles noted above.
    EXPECT_NEAR(c.Vertical(0).q, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.Vertical(1).q, 1.0f);
    EXPECT_NEAR(c.Vertical(2).q, 0.5f, 1e-6);

    // An invalid vertical (made so after loading) contributes no discharge but keeps its area.
    c.settings.useCompassCorrection = false;
    c.Vertical(1).valid = 0;
    ComputeTarvoDischarge(c, r);
    EXPECT_EQ(c.Vertical(1).q, 0.0f);
    // The invalid vertical is skipped as a neighbour: the vertical at 1 now looks past it to the
    // one at 3.
    EXPECT_EQ(c.Vertical(0).rightNeighbour, 3.0f);

    // Empty list: result untouched.
    CDischarge empty;
    fm::DischargeResult untouched;
    untouched.discharge = 7;
    EXPECT_EQ(ComputeTarvoDischarge(empty, untouched), 0.0f);
    EXPECT_EQ(untouched.discharge, 7.0f);

    // One vertical: both edges in Q, the second edge's value stays on the record.
    CDischarge one;
    setEdges(one, 0, 1, 1, 4, 1, 0.5f);
    addVertical(one, 1, 1, 1);
    ComputeTarvoDischarge(one, r);
    EXPECT_FLOAT_EQ(one.Vertical(0).edgeDischarge, 3 * 0.5f * 0.5f);
    // Edge 1 gives 1 x 1 x 0.5 x 1 = 0.5, and edge 2 gives 3 x 1 x 0.5 x 0.5 = 0.75. The vertical,
    // of width 0.5 + 1.5, adds 2.
    EXPECT_FLOAT_EQ(r.discharge, 0.5f + 0.75f + 2.0f);
}
