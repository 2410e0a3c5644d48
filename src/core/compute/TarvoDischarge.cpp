// Discharge of a Tarvo measurement by the mid-section method with triangular edge areas.
#include "core/compute/TarvoDischarge.h"

#include <cmath>
#include <utility>
#include <algorithm>

namespace fm {

namespace {
constexpr float DegToRad = 0.017453292f;

bool isBetween(float x, float a, float b) {
    if (a == b) return false;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return x > lo && x < hi;
}

float distance(float x1, float y1, float x2, float y2) {
    const float dx = std::fabs(x1 - x2);
    const float dy = std::fabs(y1 - y2);
    return std::sqrt(dx * dx + dy * dy);
}

// Position of the nearest valid vertical before x, scanning from the end; the first edge if none.
float leftNeighbour(const std::vector<MeasuredVertical>& list, float x, float edge1) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->valid != 0 && it->position < x) return it->position;
    return edge1;
}

// Position of the nearest valid vertical after x; 0 if none (the caller takes 0 as "no neighbour").
float rightNeighbour(const std::vector<MeasuredVertical>& list, float x) {
    for (const auto& v : list)
        if (v.valid != 0 && v.position > x) return v.position;
    return 0.0f;
}

// The neighbours that bound the segment of a vertical at x: the valid verticals either side, the
// edges (e1 < e2) where there is none; a right neighbour beyond 1000 is taken as one past the left.
struct Neighbours {
    float left, right;
};
Neighbours neighboursOf(const std::vector<MeasuredVertical>& list, float x, float e1, float e2) {
    const float l = leftNeighbour(list, x, e1);
    float r = rightNeighbour(list, x);
    if (r == 0.0f) r = e2;
    if (r > 1000.0f) r = l + 1.0f;
    return {l, r};
}

// Discharge of the segment of a vertical at p between neighbours l and r.
float segmentDischarge(const CDischarge& d, float p, float l, float r, float v, float heading, float depth) {
    const float area = ((p - l) * 0.5f + (r - p) * 0.5f) * depth;
    float g = 90.0f;
    if (d.settings.useCompassCorrection) {
        g = std::fabs(d.config.lineHeading - heading);
        if (g >= 180.0f) g = g - 180.0f;
    }
    return std::sin(g * DegToRad) * v * area;
}
} // namespace

float TarvoVerticalDischarge(const CDischarge& d, float position, float meanVelocity, float heading, float depth) {
    const float e1 = std::min(d.config.edge1Position, d.config.edge2Position);
    const float e2 = std::max(d.config.edge1Position, d.config.edge2Position);
    const auto [l, r] = neighboursOf(d.Verticals(), position, e1, e2);
    return segmentDischarge(d, position, l, r, meanVelocity, heading, depth);
}

float ComputeTarvoDischarge(CDischarge& d, DischargeResult& result) {
    std::vector<MeasuredVertical>& list = d.Verticals();
    if (list.empty()) return 0.0f;
    TarvoConfiguration& c = d.config;
    // Descending edges are swapped in the block itself, so later readers see them in order.
    if (c.edge2Position < c.edge1Position) {
        std::swap(c.edge1Position, c.edge2Position);
        std::swap(c.edge1Depth, c.edge2Depth);
        std::swap(c.edge1Factor, c.edge2Factor);
    }
    const float e1 = c.edge1Position, e2 = c.edge2Position;
    const float d1 = c.edge1Depth, d2 = c.edge2Depth;
    const float f1 = c.edge1Factor, f2 = c.edge2Factor;

    MeasuredVertical& first = list.front();
    first.edgeDischarge =
        isBetween(first.position, e1, e2) ? (first.position - e1) * d1 * 0.5f * f1 * first.meanVelocity : 0.0f;
    float q = first.edgeDischarge;
    float area = std::fabs((first.position - e1) * 0.5f) * d1;
    float perimeter = std::fabs(d1);
    float variance = 0.0f;
    float previousDepth = d1;

    for (MeasuredVertical& v : list) {
        const auto [l, r] = neighboursOf(list, v.position, e1, e2);
        v.q = v.valid != 0 ? segmentDischarge(d, v.position, l, r, v.meanVelocity, v.heading, v.depth) : 0.0f;
        const float sq = v.relStdQ * v.q;
        variance += sq * sq;
        q += v.q;
        perimeter += distance(l, previousDepth, v.position, v.depth);
        v.segmentWidth = (r - v.position) * 0.5f + (v.position - l) * 0.5f;
        v.leftNeighbour = l;
        v.rightNeighbour = r;
        area += v.segmentWidth * v.depth;
        previousDepth = v.depth;
    }

    MeasuredVertical& last = list.back();
    if (isBetween(last.position, e1, e2)) {
        last.edgeDischarge = (e2 - last.position) * d2 * 0.5f * f2 * last.meanVelocity;
        q += last.edgeDischarge;
        area += std::fabs((e2 - last.position) * 0.5f) * d2;
        perimeter += distance(last.position, last.depth, e2, d2);
    } else {
        last.edgeDischarge = 0.0f;
    }

    result.dischargeStd = std::sqrt(variance);
    result.width = std::fabs(e1 - e2);
    result.area = area;
    result.wettedPerimeter = std::fabs(d2) + perimeter;
    result.discharge = q;
    result.meanDepth = result.width != 0.0f ? area / result.width : 0.0f;
    result.meanVelocity = area != 0.0f ? q / area : 0.0f;
    return q;
}

} // namespace fm
