// Discharge of a Tarvo measurement by the mid-section method with triangular edge areas. Single
// precision throughout, like the instrument's own software.
#include "core/model/CDischarge.h"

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
} // namespace

float CDischarge::SegmentDischarge(float p, float l, float r, float v, float heading, float depth) const {
    const float area = ((p - l) * 0.5f + (r - p) * 0.5f) * depth;
    float g = 90.0f;
    if (settings.useCompassCorrection) {
        g = std::fabs(config.lineHeading - heading);
        if (g >= 180.0f) g = g - 180.0f;
    }
    return std::sin(g * DegToRad) * v * area;
}

float CDischarge::VerticalDischarge(float position, float meanVelocity, float heading, float depth) const {
    const float e1 = std::min(config.edge1Position, config.edge2Position);
    const float e2 = std::max(config.edge1Position, config.edge2Position);
    const float l = leftNeighbour(verticals_, position, e1);
    float r = rightNeighbour(verticals_, position);
    if (r == 0.0f) r = e2;
    if (r > 1000.0f) r = l + 1.0f;
    return SegmentDischarge(position, l, r, meanVelocity, heading, depth);
}

float CDischarge::ComputeDischarge(DischargeResult& result) {
    if (verticals_.empty()) return 0.0f;
    TarvoConfiguration& c = config;
    // Descending edges are swapped in the block itself, so later readers see them in order.
    if (c.edge2Position < c.edge1Position) {
        std::swap(c.edge1Position, c.edge2Position);
        std::swap(c.edge1Depth, c.edge2Depth);
        std::swap(c.edge1Factor, c.edge2Factor);
    }
    const float e1 = c.edge1Position, e2 = c.edge2Position;
    const float d1 = c.edge1Depth, d2 = c.edge2Depth;
    const float f1 = c.edge1Factor, f2 = c.edge2Factor;

    MeasuredVertical& first = verticals_.front();
    first.edgeDischarge =
        isBetween(first.position, e1, e2) ? (first.position - e1) * d1 * 0.5f * f1 * first.meanVelocity : 0.0f;
    float q = first.edgeDischarge;
    float area = std::fabs((first.position - e1) * 0.5f) * d1;
    float perimeter = std::fabs(d1);
    float variance = 0.0f;
    float previousDepth = d1;

    for (MeasuredVertical& v : verticals_) {
        const float l = leftNeighbour(verticals_, v.position, e1);
        float r = rightNeighbour(verticals_, v.position);
        if (r == 0.0f) r = e2;
        if (r > 1000.0f) r = l + 1.0f;
        v.q = v.valid != 0 ? SegmentDischarge(v.position, l, r, v.meanVelocity, v.heading, v.depth) : 0.0f;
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

    MeasuredVertical& last = verticals_.back();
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
