/*
 * Computes the discharge of a point-velocity measurement. ZoxVerticalMeanVelocity turns a
 * vertical's readings, stored in thousandths, into a mean velocity and deviation, using fixed
 * point weights or trapezoidal integration over depth. ComputeZoxDischarge walks the slots from 1
 * to n that have a non-zero state and position, left to right. It builds each segment by the
 * mid-section or mean-section rule, adds the two edge pieces, and fills the measurement's result
 * and ISO 748 uncertainty.
 */
#include "core/compute/ZoxDischarge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/compute/Uncertainty.h"
#include "core/model/MeasurementMethod.h"
#include "support/AtomicFile.h"
#include "support/Format.h"
#include "support/Paths.h"
#include "support/Numbers.h"

namespace fm {

// Weights apply to the readings in order of depth, shallowest first, because the caller sorts
// them. Methods without a case get no weights, which leaves the mean at 0.
std::vector<float> PointMethodWeights(int method, float iceCoefficient, float surfaceCoefficient) {
    switch (method) {
    case OnePoint: return {1.0f};
    case TwoPoints:
    case IceTwoPoint: return {0.5f, 0.5f};
    case ThreePoints: return {0.25f, 0.5f, 0.25f};
    case ThreePointsNumericalAverage: return {0.3333f, 0.3333f, 0.3333f};
    case FourPoints: return {0.25f, 0.25f, 0.25f, 0.25f};
    case FivePoints: return {0.1f, 0.3f, 0.3f, 0.2f, 0.1f};
    case SixPoints: return {0.1f, 0.2f, 0.2f, 0.2f, 0.2f, 0.1f};
    case TwoPointKreps: return {0.31f, 0.634f};
    case IceSinglePoint:
    case IceSinglePoint05:
    case IceSinglePoint06: return {iceCoefficient};
    case IsoSurface: return {surfaceCoefficient};
    default: return {};
    }
}

// A fixed method whose MeasurementMethodPoints differs from the number of readings is integrated
// as Multipoint. A Multipoint vertical with a single reading is then treated as OnePoint, so the
// integration below always has at least two readings.
int EffectiveVerticalMethod(int method, int points, bool numericalAverage) {
    int m = method;
    if (m != Multipoint && MeasurementMethodPoints(m) != points) m = Multipoint;
    if (m == Multipoint && points == 1) m = OnePoint;
    if (m == ThreePoints && numericalAverage) m = ThreePointsNumericalAverage;
    return m;
}

VerticalVelocity ZoxVerticalMeanVelocity(PointVertical& slot, const PointHeader& header, float bottomCoefficient,
                                         bool numericalAverage) {
    VerticalVelocity r;
    // The stored count is clamped so a larger value cannot index past the points array.
    const int n = std::clamp<int>(slot.pointCount, 0, PointVertical::MaxPoints);
    if (n == 0) return r;
    // The slot's own readings are reordered in place; readings at equal depth keep their order.
    std::stable_sort(slot.points.begin(), slot.points.begin() + n,
                     [](const PointReading& a, const PointReading& b) { return a.pointDepth < b.pointDepth; });
    auto vx = [&](int i) { return slot.points[static_cast<size_t>(i)].vx / 1000.0f; };
    auto sd = [&](int i) { return slot.points[static_cast<size_t>(i)].stdVelocity / 1000.0f; };
    auto z = [&](int i) { return slot.points[static_cast<size_t>(i)].pointDepth / 1000.0f; };

    const int m = EffectiveVerticalMethod(slot.method, n, numericalAverage);
    if (m == Multipoint) {
        const float depth = slot.depth;
        if (depth == 0) return r;
        std::vector<float> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = vx(i);
        // The deepest point stands for the bed, the shallowest for the surface.
        if (bottomCoefficient > 0) v[static_cast<size_t>(n - 1)] *= bottomCoefficient;
        // Integrates from the bed upward, with zPrev starting at the total depth. Example: depth
        // 2, points at 0.2, 1.0 and 1.8 with velocities 0.5, 0.6 and 0.3. The pass for j=2 adds
        // (0.6+0.3)×1.0 = 0.9, and j=1 adds (0.5+0.6)×1.0 = 1.1. The mean is 2.0 / 4 = 0.5.
        float sum = 0, variance = 0, zPrev = depth;
        for (int j = n - 1; j >= 1; --j) {
            const float length = j == 1 ? zPrev : std::fabs(zPrev - z(j - 1));
            sum += (v[static_cast<size_t>(j - 1)] + v[static_cast<size_t>(j)]) * length;
            // Each reading's deviation is weighted by the fraction of the depth its interval
            // covers.
            const float part = sd(j) * length / depth;
            variance += part * part;
            zPrev = z(j - 1);
        }
        r.mean = sum / (2.0f * depth);
        r.std = std::sqrt(variance);
        return r;
    }
    const std::vector<float> w =
        PointMethodWeights(m, header.iceCoefficient() / 1000.0f, header.surfaceCoefficient() / 1000.0f);
    float variance = 0;
    // Readings beyond the method's weights are ignored, and missing readings contribute nothing.
    const int k = std::min<int>(n, static_cast<int>(w.size()));
    for (int i = 0; i < k; ++i) {
        r.mean += w[static_cast<size_t>(i)] * vx(i);
        const float part = w[static_cast<size_t>(i)] * sd(i);
        variance += part * part;
        // Keeps the signed reading of largest magnitude; only this branch sets it.
        if (std::fabs(vx(i)) > std::fabs(r.largestPoint)) r.largestPoint = vx(i);
    }
    r.std = std::sqrt(variance);
    return r;
}

namespace {

float distance(float a, float b, float c, float d) { return std::sqrt((a - b) * (a - b) + (c - d) * (c - d)); }

} // namespace

int ComputeZoxDischarge(int verticals, PointMeasurement& m, const ZoxDischargeOptions& options) {
    PointHeader& h = m.header;
    DischargeResult& res = m.result;
    auto& slots = m.verticals;
    // Slots are used from 1 to n, so n is kept below Slots.
    const int n = std::clamp(verticals, 0, PointMeasurement::Slots - 1);

    const float e1 = h.firstEdgePosition() / 1000.0f, d1 = h.firstEdgeDepth() / 1000.0f,
                f1 = h.firstEdgeFactor() / 1000.0f;
    const float e2 = h.lastEdgePosition() / 1000.0f, d2 = h.lastEdgeDepth() / 1000.0f,
                f2 = h.lastEdgeFactor() / 1000.0f;
    const bool midSection = h.sectionMethod() == 0;
    const bool ice = IsIceMethod(h.measurementMethod());

    res.discharge = 0;
    res.meanDepth = 0;
    res.meanVelocity = 0;
    res.maxPointVelocity = 0;
    // The perimeter starts with the first edge depth and ends with the last edge depth.
    float perimeter = d1, area = 0, slushArea = 0, q = 0;
    double variance = 0;
    Iso748Sums sums(iso748::DepthLimitFor(h.units()));
    // The trace is built only when it is written (formatting it costs more than the computation).
    const bool tracing = !options.debugFolder.empty();
    std::string trace;
    h.bytes[PointHeader::OffProcessingMark] = 2;

    auto slot = [&](int i) -> PointVertical& { return slots[static_cast<size_t>(i)]; };
    bool anyValid = false;
    // When no slot is marked 1, every slot from 1 to n is marked valid, so such a measurement is
    // still computed.
    for (int i = 1; i <= n; ++i) anyValid = anyValid || slot(i).state == 1;
    if (!anyValid)
        for (int i = 1; i <= n; ++i) slot(i).state = 1;

    int c = 0;
    for (int i = 1; i <= n && c == 0; ++i)
        if (slot(i).state != 0 && slot(i).position > 0) c = i;

    float prevV = 0, prevSigma = 0, prevDepth = 0, lastEdgeWidth = 0;
    while (c != 0) {
        PointVertical& cur = slot(c);
        const float x = cur.position, depth = cur.depth;
        // -999 stays as the value of a vertical that gets no edge piece.
        cur.edgeDischarge = -999.0f;
        int next = 0;
        for (int i = c + 1; i <= n && next == 0; ++i)
            if (slot(i).state != 0 && slot(i).position != 0) next = i;

        VerticalVelocity vel;
        if (depth != 0) vel = ZoxVerticalMeanVelocity(cur, h, cur.bottomCoefficient, options.numericalAverage);
        const float v = vel.mean, sigma = vel.std;
        // The comparison is signed, so a negative largest reading never raises the maximum.
        if (vel.largestPoint > res.maxPointVelocity) res.maxPointVelocity = vel.largestPoint;

        float right;
        if (next != 0) {
            right = slot(next).position;
        } else {
            right = e2;
            if (x < e2) {
                // Example: x = 9, E2 = 10, edge depth 0.4, vertical depth 1.0, factor 0.7, v =
                // 0.5. Mid-section gives 1×0.4×0.5×0.7×0.5 = 0.07, and mean section gives
                // 1×1.4×0.5×0.7×0.5 = 0.245.
                const float edge = midSection ? (e2 - x) * d2 * 0.5f * f2 * v : (e2 - x) * (depth + d2) * 0.5f * f2 * v;
                cur.edgeDischarge = edge;
                q += edge;
                lastEdgeWidth = std::fabs((e2 - x) * 0.5f);
                // Mean section: the area is the whole trapezoid [x, E2] whose discharge was added.
                area += midSection ? lastEdgeWidth * d2 : lastEdgeWidth * (depth + d2);
                perimeter += distance(x, e2, depth, d2);
            }
        }

        int prev = 0;
        for (int i = c - 1; i >= 1 && prev == 0; --i)
            if (slot(i).state != 0 && slot(i).position != 0) prev = i;
        float left;
        const bool first = prev == 0;
        if (!first) {
            left = slot(prev).position;
            prevDepth = slot(prev).depth;
        } else {
            left = e1;
            prevDepth = d1;
            // Mid-section: the edge triangle beyond the vertical's own segment. Mean section: the
            // first segment [E1, x] is itself the edge (below), so it is not counted twice.
            if (midSection) {
                const float edge = (x - e1) * d1 * 0.5f * f1 * v;
                cur.edgeDischarge = edge;
                q += edge;
                area += std::fabs((x - e1) * 0.5f) * d1;
            }
            if (tracing)
                trace += strf("EdgeWidth %.3f FirstEdgeDepth %.3f Area %.3f\r\n", std::fabs((x - e1) * 0.5f), d1, area);
        }
        // Adds the straight bed line from the left neighbour or edge at its depth to this
        // vertical.
        perimeter += distance(left, x, prevDepth, depth);

        float w, d, sv, s;
        if (midSection) {
            // Half the gap on each side: with left at 2, x at 3 and right at 5, w = 1 + 0.5 = 1.5.
            w = (right - x) * 0.5f + (x - left) * 0.5f;
            d = depth;
            sv = v;
            s = sigma;
        } else {
            w = std::fabs(x - left);
            d = (depth + prevDepth) * 0.5f;
            // The first mean-section segment, [E1, x], uses the edge factor on this vertical's
            // velocity; later segments average with the previous vertical.
            sv = first ? f1 * v : (v + prevV) * 0.5f;
            // The deviation of the mean of two velocities: sqrt((a² + b²) / 4).
            s = std::sqrt((prevSigma * prevSigma + sigma * sigma) * 0.25f);
        }
        if (ice) {
            // Under ice only the water below the ice bottom counts in the segment depth.
            d -= cur.iceBottomDepth;
            if (cur.slushBottomDepth > cur.iceBottomDepth) slushArea += (cur.slushBottomDepth - cur.iceBottomDepth) * w;
        }
        float segmentQ = 0;
        // Slots with another non-zero state still bound their neighbours' segments but contribute
        // no discharge.
        if (cur.state == 1) {
            segmentQ = w * d * sv;
            cur.stdQ = w * d * s;
            if (depth != 0) sums.countVertical();
        }
        // Under the mean section the first vertical's edge discharge is that of its segment [E1, x].
        if (first && !midSection) cur.edgeDischarge = segmentQ;
        variance += static_cast<double>(cur.stdQ) * cur.stdQ;
        q += segmentQ;
        cur.segmentWidth = w;
        cur.leftNeighbour = left;
        cur.rightNeighbour = right;
        cur.meanVelocity = v;
        cur.q = segmentQ;
        cur.area = w * d;
        area += w * d;

        // Every visited slot feeds the ISO sums, whatever its state, using its full depth rather
        // than the ice-reduced one.
        sums.addVertical(static_cast<double>(w) * depth * v, cur.pointCount, depth, v, sigma);
        if (tracing)
            trace += strf("NR. %d,Q %.3f,V%.3f,Width %.3f Depth %.3f Area %.3f Position(mm) %d\r\n", next, segmentQ, sv,
                          w, depth, area, truncInt(x * 1000.0));

        prevV = v;
        prevSigma = sigma;
        prevDepth = depth;
        c = next;
    }
    // The trace is written only when the debug folder exists or can be created.
    if (tracing && makeDirectories(options.debugFolder)) {
        trace += strf("EdgeWidth %.3f LastEdgeDepth %.3f Area %.3f\r\n", lastEdgeWidth, d2, area);
        writeFileAtomic(JoinPath(options.debugFolder, "DEBUG.TXT"), trace);
    }

    perimeter += std::fabs(d2);
    res.width = std::fabs(e1 - e2);
    res.area = area;
    res.wettedPerimeter = perimeter;
    res.discharge = q;
    res.slushArea = slushArea;
    // The discharge deviation is the root of the summed squared segment deviations.
    res.dischargeStd = static_cast<float>(std::sqrt(std::max(variance, 0.0)));
    res.meanDepth = res.width != 0 ? area / res.width : 0;
    res.meanVelocity = area != 0 ? q / area : 0;
    m.uncertainty = sums.finish();
    // The return value is always 0; the results are in the measurement itself.
    return 0;
}

} // namespace fm
