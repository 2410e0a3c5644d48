// Charts of a measurement opened through the Workspace: the example Tarvo measurement and a small
// ZOX file with one vertical of two warnings.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/workspace/WorkspaceCharts.h"
#include "core/lang/TLang.h"
#include "core/model/MeasurementMethod.h"
#include "core/workspace/Workspace.h"
#include "core/zox/ZoxBuilder.h"
#include "support/AtomicFile.h"
#include "support/Format.h"
#include "support/UserInterface.h"
#include "WorkspaceFixture.h"

namespace fm {
namespace {

using Session = test::WorkspaceSession;

TEST(WorkspaceCharts, NothingOpen) {
    Session s;
    EXPECT_EQ(ShowVertical(*s.ws, 1).kind, VerticalView::Kind::None);
    EXPECT_TRUE(BuildCrossSection(*s.ws).depth.empty());
}

TEST(WorkspaceCharts, TarvoExample) {
    Session s;
    // A copy, so that nothing the load writes lands in the source tree.
    const std::string src = std::string(FLOWMERE_SOURCE_DIR) + "/examples/tarvo/clean/";
    std::filesystem::copy(src, s.dir.path + "m", std::filesystem::copy_options::recursive);
    ASSERT_EQ(s.open(Instrument::Tarvo, s.dir.path + "m/MEAS.cfg"), OpenResult::Shown);
    Workspace& ws = *s.ws;

    const CrossSectionCharts c = BuildCrossSection(ws);
    const int counting = ws.summary.shownVerticals;
    ASSERT_GT(counting, 5);
    EXPECT_EQ(c.speed.size(), static_cast<size_t>(counting));
    EXPECT_EQ(c.qSeg.size(), static_cast<size_t>(counting + 2));
    EXPECT_EQ(c.depth.size(), static_cast<size_t>(counting + 4));
    EXPECT_FALSE(c.bottomAxis.automatic);
    EXPECT_LT(c.depthLeftAxis.minimum, 0);
    EXPECT_TRUE(c.warnings.empty());
    // The shares add up to the total less the edges.
    double shares = 0;
    for (const auto& p : c.qWidth.points) shares += p.y;
    EXPECT_GT(shares, 80);
    EXPECT_LE(shares, 100.01);

    const VerticalView v = ShowVertical(ws, 3);
    ASSERT_EQ(v.kind, VerticalView::Kind::Tarvo);
    EXPECT_EQ(v.tarvo.result, 3);
    EXPECT_FALSE(v.tarvo.vx.empty());
    EXPECT_FALSE(v.tarvo.profile.powerLaw.empty());
    EXPECT_EQ(v.tarvo.fields.get(PanelField::Discharge), strf("%.3f", static_cast<double>(ws.discharge.Vertical(2).q)));
}

TEST(WorkspaceCharts, ZoxVerticalAndWarningMarkers) {
    Session s;
    PointHeader h;
    h.set<int16_t>(PointHeader::OffMeasurementMethod, TwoPoints);
    h.set<int32_t>(PointHeader::OffLastEdgePosition, 4000);
    h.set<int32_t>(PointHeader::OffFirstEdgeFactor, 700);
    h.set<int32_t>(PointHeader::OffLastEdgeFactor, 700);
    const std::string bytes = zox::EncodeHeader(h) + test::ZoxPointRecords(3, 2, TwoPoints, [](PointReading& p, int v, int k) {
        p.pointDepth = k == 0 ? 200 : 800;
        p.vx = k == 0 ? 600 : 400;
        p.snr1 = p.snr2 = v == 2 ? 50 : 250; // vertical 2: SNR below 10 dB
    });
    const std::string path = s.dir.path + "RIVER.ZOX";
    ASSERT_TRUE(writeFileAtomic(path, bytes).ok);
    ASSERT_EQ(s.open(Instrument::Zox, path), OpenResult::Shown);
    Workspace& ws = *s.ws;

    const CrossSectionCharts c = BuildCrossSection(ws);
    EXPECT_EQ(c.speed.size(), 3u);
    // Every vertical carries far more than 5 % of the discharge (one warning); vertical 2 also has
    // a low SNR (two warnings).
    ASSERT_EQ(c.warnings.size(), 2u);
    ASSERT_EQ(c.warnings2.size(), 1u);
    const WarningMenu menu = ParseWarningLabel(c.warnings2.points[0].label);
    EXPECT_EQ(menu.vertical, 2);
    EXPECT_EQ(menu.items.size(), 2u);
    EXPECT_NEAR(c.warnings2.points[0].x, 2.0, 1e-6);
    EXPECT_NEAR(c.warnings2.points[0].y, -1.0, 1e-6);

    const VerticalView v = ShowVertical(ws, 2);
    ASSERT_EQ(v.kind, VerticalView::Kind::Point);
    ASSERT_EQ(v.point.outcome, PointVerticalOutcome::Shown);
    ASSERT_EQ(v.point.arrows.size(), 2u);
    EXPECT_EQ(v.point.arrows[0].label, "     0.600");
    EXPECT_EQ(v.point.fields.get(PanelField::CalculationMethod), "Measure Method 2 Points");
    EXPECT_EQ(v.point.gridRowText, "2");
}

} // namespace
} // namespace fm
