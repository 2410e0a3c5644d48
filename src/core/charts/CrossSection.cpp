// Series of the "Graphics" page, filled in one pass over the vertical list.
#include "core/charts/CrossSection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/model/MeasurementMethod.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace fm {

namespace {
// Degrees to radians (π/180), used for the speed-vector angle.
constexpr double DegToRad = 0.017453292;
} // namespace

// Edges at the same place give an automatic axis. Otherwise the range is padded by 1 % of the
// width on each side and scaled to display units. The increment is the shown span truncated to a
// whole number times 0.1, never below 0.1. For example, edges 0 and 20 with factor 1 give -0.2 to
// 20.2 with increment 2.0.
AxisRange CrossSectionBottomAxis(float e1, float e2, float lengthFactor) {
    const double width = std::fabs(static_cast<double>(e1) - e2);
    if (width == 0) return AxisRange{};
    // Edges given right to left still give a rising axis with the margin outside the edges.
    const double m = 0.01 * width;
    const double low = std::min<double>(e1, e2) - m, high = std::max<double>(e1, e2) + m;
    // About ten steps over the axis as it is shown (display units).
    double increment = truncSat<int64_t>(std::fabs(high - low) * lengthFactor) * 0.1;
    if (increment < 0.1) increment = 0.1;
    return AxisRange::Fixed(low * lengthFactor, high * lengthFactor, increment);
}

// percent is the vertical's share of the total discharge, and a total of zero gives 0 %, so green.
// Comparisons use "at most", so a share equal to a limit takes the lower colour: green, then
// yellow, then red.
ShareOfDischarge ShareColour(float q, const DischargeResult& result, int warningPercent, int maxPercent) {
    ShareOfDischarge s;
    const float ratio = result.discharge != 0 ? q / result.discharge : 0.0f;
    s.percent = ratio * 100.0f;
    // The limits are whole percents: a share of exactly 5 % is at the 5 % limit, whatever the
    // binary product would say.
    const double share = DecimalValue(ratio, 2);
    if (share <= warningPercent)
        s.colour = chart_colour::Green;
    else if (share <= maxPercent)
        s.colour = chart_colour::Yellow;
    else
        s.colour = chart_colour::Red;
    return s;
}

// Every value is multiplied by the length, velocity or discharge factor for display. Depths are
// drawn negative, so the bed lies below the zero surface line. With no verticals, only the bottom
// axis and the ice flag are set. Verticals that are invalid or have no good cell are left out of
// every series.
CrossSectionCharts BuildCrossSection(const CDischarge& discharge, const DischargeResult& result,
                                     bool tarvoMeasurement) {
    CrossSectionCharts c;
    const auto& cfg = discharge.config;
    const auto& set = discharge.settings;
    const double L = set.lengthFactor, V = set.velocityFactor, Q = set.dischargeFactor;
    const double e1 = cfg.edge1Position, e2 = cfg.edge2Position;
    const double d1 = cfg.edge1Depth, d2 = cfg.edge2Depth;
    const bool ice = IsIceMethod(discharge.measurement.measurementMethod);
    // sectionMethod 1 draws each area from the left neighbour to the vertical at the mean of two
    // depths. Any other value draws a box from midpoint to midpoint around the vertical.
    const bool meanSection = discharge.measurement.sectionMethod == 1;

    c.bottomAxis = CrossSectionBottomAxis(cfg.edge1Position, cfg.edge2Position, set.lengthFactor);
    c.iceActive = ice;

    const auto& list = discharge.Verticals();
    if (list.empty()) return c;

    // The depth outline starts at the surface above edge 1 and drops to the edge-1 depth.
    c.depth.add(e1 * L, 0);
    c.depth.add(e1 * L, -d1 * L);

    // o: top of the wetted area (the ice bottom under ice); r: depth carried by the mean-section
    // outline from one vertical to the next.
    double o = 0;
    const auto& first = list.front();
    if (ice) o = first.iceBottomDepth;
    c.qSeg.add(e1 * L, first.edgeDischarge * Q);
    // The edge column always ends at the deeper of the ice bottom and d1, which is where the first
    // mid-section segment picks up.
    if (o > d1) {
        c.areas.add(e1 * L, -d1 * L);
        c.areas.add(e1 * L, -o * L);
    } else {
        c.areas.add(e1 * L, -o * L);
        c.areas.add(e1 * L, -d1 * L);
    }
    double r = d1;

    for (const auto& v : list) {
        if (v.valid == 0 || v.goodCells < 1) continue;
        const double p = v.position, d = v.depth, vel = v.meanVelocity;
        const double pl = v.leftNeighbour, pr = v.rightNeighbour;
        if (ice) o = v.iceBottomDepth;

        if (meanSection) {
            // For example, a carried depth of 1.0 and this depth of 2.0 give a block 1.5 deep. r
            // then carries 2.0 to the next vertical.
            const double a = (r + d) / 2;
            c.areas.add(pl * L, -o * L);
            c.areas.add(pl * L, -a * L);
            c.areas.add(p * L, -a * L);
            c.areas.add(p * L, -o * L);
            r = d;
        } else {
            const double left = (p + pl) / 2 * L, right = (p + pr) / 2 * L;
            // The first segment starts where the edge outline ended.
            if (v.leftNeighbour == cfg.edge1Position) c.areas.add(left, c.areas.points.back().y);
            // o may still hold d2 from a far-edge join, so open water resets it to the surface.
            if (!ice) o = 0;
            c.areas.add(left, -o * L);
            c.areas.add(left, -d * L);
            c.areas.add(right, -d * L);
            c.areas.add(right, -o * L);
            // The last segment is joined to the far edge at the edge depth.
            if (v.rightNeighbour == cfg.edge2Position) {
                // In open water the far edge is joined at the edge-2 depth; under ice it is joined
                // at the ice bottom.
                if (!ice) o = d2;
                c.areas.add(right, -o * L);
                c.areas.add(e2 * L, -o * L);
            }
        }

        const double iceDepth = v.iceBottomDepth, slush = v.slushBottomDepth;
        // The ice and slush lines reach each edge at the depths of the vertical next to that edge.
        if (v.leftNeighbour == cfg.edge1Position) {
            c.slushBoundary.add(e1 * L, -slush * L);
            c.iceBottom.add(e1 * L, -iceDepth * L);
        }
        c.slushBoundary.add(p * L, -slush * L);
        c.iceBottom.add(p * L, -iceDepth * L);
        if (v.rightNeighbour == cfg.edge2Position) {
            c.slushBoundary.add(e2 * L, -slush * L);
            c.iceBottom.add(e2 * L, -iceDepth * L);
        }

        c.depth.add(p * L, -d * L);
        c.speed.add(p * L, vel * V);
        c.qSeg.add(p * L, v.q * Q);

        // Without compass correction the angle stays 90°, so cos is near 0 and the arrow points
        // straight up by about vel·V.
        double angle = 90.0;
        if (tarvoMeasurement && set.useCompassCorrection) angle = cfg.lineHeading - v.heading;
        const double along = vel * std::cos(angle * DegToRad), across = vel * std::sin(angle * DegToRad);
        c.speedVector.push_back(ChartArrow{p * L, 0, p * L + along * V, across * V, {}, chart_colour::Default});
        c.lateralSpeed.add(p * L, across * V);

        const ShareOfDischarge share = ShareColour(v.q, result, set.warningPercentQ, set.maxPercentQ);
        // Verticals of zero or negative depth get no share point.
        if (d > 0) c.qWidth.add(p * L, share.percent, {}, share.colour);
    }

    const auto& last = list.back();
    // Closes the mean-section outline with a block from the last vertical to edge 2, at the mean
    // of r and d2.
    if (meanSection) {
        const double p = last.position;
        const double a = (r + d2) / 2;
        c.areas.add(p * L, -o * L);
        c.areas.add(p * L, -a * L);
        c.areas.add(e2 * L, -a * L);
        c.areas.add(e2 * L, -o * L);
    }
    c.depth.add(e2 * L, -d2 * L);
    c.depth.add(e2 * L, 0);
    c.qSeg.add(e2 * L, last.edgeDischarge * Q);

    // lowest starts at 0, so the left axis always includes the surface. It reaches 10 % below the
    // deepest point: a deepest -3.0 gives -3.3 to 0.
    double lowest = 0;
    for (const auto& pt : c.depth.points)
        if (pt.y < lowest) lowest = pt.y;
    c.depthLeftAxis = AxisRange::Fixed(1.1 * lowest, 0);
    return c;
}

// Markers without a warning are skipped. Exactly one warning goes to warnings; two or more go to
// warnings2.
void AddWarningMarkers(CrossSectionCharts& charts, const std::vector<ZoxWarningMarker>& markers) {
    for (const auto& m : markers) {
        if (m.warnings < 1) continue;
        ChartSeries& series = m.warnings == 1 ? charts.warnings : charts.warnings2;
        series.add(m.position, m.depth, m.label);
    }
}

// The label is tab-separated: the first piece is the vertical number, and the rest are the menu
// items. A first piece that is not an integer, or is outside int range, gives vertical 0.
WarningMenu ParseWarningLabel(const std::string& label) {
    WarningMenu menu;
    std::vector<std::string> pieces = SplitAtDelimiters(label, "\t");
    if (pieces.empty()) return menu;
    const auto number = parseInteger(pieces.front());
    menu.vertical = number && *number >= INT32_MIN && *number <= INT32_MAX ? static_cast<int>(*number) : 0;
    menu.items.assign(pieces.begin() + 1, pieces.end());
    return menu;
}

// For example, 1.5 and -2 give "1.50,-2.00".
std::string PointCoordinatesText(double x, double y) { return strf("%.2f,%.2f", x, y); }

// For example, 12.34 gives "12.3%".
std::string SharePercentText(double percent) { return strf("%.1f%%", percent); }

} // namespace fm
