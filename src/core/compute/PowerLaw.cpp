// Power-law profile of the current Tarvo vertical: beam geometry, good cells, the depth-averaged
// velocity and the bed found from the echo peak.
//
// Beams 1 and 2 form a symmetric pair at 25 degrees from the instrument axis; beam 3 is tilted 20
// degrees from the horizontal (70 degrees from the axis). The profile v(z) = vs (z/D)^(1/m) is fitted
// to the measured layer and integrated over the whole depth.
#include "core/model/CDischarge.h"
#include "support/Numbers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fm {

namespace {
constexpr double DegToRad = 0.017453292;
constexpr double Rad25 = 0.436332313;
constexpr double K25 = 1.1033778830859353; // 1 / cos 25 degrees
// A sine below this means the beam points straight down: it carries no horizontal velocity.
constexpr double VerticalBeamSine = 1e-6;
// The spreading term of the echo level needs a range above 0 (blanking 0 puts cell 0 at 0 m).
constexpr double MinEchoRange = 0.01;

size_t recordCells(const CDischarge::CurrentVertical& cur) {
    return cur.identification.cellCount > 0 ? static_cast<size_t>(cur.identification.cellCount) : 0;
}
} // namespace

float CDischarge::CellDepthBeams12(int k) const {
    const double p = current.sensor.pitch * DegToRad;
    return static_cast<float>(std::cos(p) * k * current.cellSize + current.blanking + config.immersion);
}

float CDischarge::CellDepthBeam3(int k) const {
    const double p = current.sensor.pitch * DegToRad;
    return static_cast<float>((k * static_cast<double>(current.cellSize) + current.blanking) *
                                  std::cos(p + 70.0 * DegToRad) * K25 +
                              config.immersion);
}

float CDischarge::HorizontalVelocity(float v1, float v2) const {
    const double p = current.sensor.pitch * DegToRad;
    const double s2 = std::sin(Rad25 - p);
    const double s1 = std::sin(Rad25 + p);
    if (std::fabs(s2) < VerticalBeamSine) return static_cast<float>(-v1 / s1);
    if (std::fabs(s1) < VerticalBeamSine) return static_cast<float>(v2 / s2);
    return static_cast<float>(0.5 * (v2 / s2 - v1 / s1));
}

float CDischarge::Beam3HorizontalVelocity(float v3) const {
    const double p = current.sensor.pitch * DegToRad;
    return static_cast<float>(-v3 / std::cos(20.0 * DegToRad - p));
}

int16_t CDischarge::GoodCellCount(int beam) const {
    const double p = current.sensor.pitch * DegToRad;
    const double cs = current.cellSize;
    const double h = beam == 3 ? std::cos(p + 70.0 * DegToRad) * K25 * cs : cs;
    if (cs == 0) return 0;
    const double usable = (static_cast<double>(current.sensor.depth) - current.blanking) *
                          settings.depthPercent * 0.01 / h;
    int32_t count = truncSat<int32_t>(usable);
    const auto n = static_cast<int32_t>(recordCells(current));
    if (count > n) count = n;
    return static_cast<int16_t>(count);
}

float CDischarge::VerticalMeanVelocity() const {
    const double D = static_cast<double>(current.sensor.depth) + config.immersion;
    const int held = CellCount();
    const int n12 = std::min<int>(GoodCellCount(1), held);
    const int n3 = std::min<int>(GoodCellCount(3), held);
    if (n12 <= 0 || n3 <= 0) return -999.0f;

    const double m = powerLawExponent_;
    const double cs = current.cellSize;
    const double p = current.sensor.pitch * DegToRad;
    const double c3 = std::cos(p + 70.0 * DegToRad) * K25;

    const double top12 = std::max(0.0, D - CellDepthBeams12(1) + 0.5 * cs);
    const double bottom12 = std::max(0.0, D - CellDepthBeams12(n12) - 0.5 * cs);
    const double top3 = std::max(0.0, D - CellDepthBeam3(1) + 0.5 * cs * c3);
    const double bottom3 = std::max(0.0, D - CellDepthBeam3(n3) - 0.5 * cs * c3);

    const double e = (m + 1.0) / m;
    const double scale = (m / (m + 1.0)) / std::pow(D, 1.0 / m);
    double k12 = (std::pow(top12, e) - std::pow(bottom12, e)) * scale;
    double k3 = (std::pow(top3, e) - std::pow(bottom3, e)) * scale;

    double s12 = 0, s3 = 0;
    for (int i = 0; i < n12; ++i) s12 += HorizontalVelocity(Cell(i).beam1, Cell(i).beam2);
    for (int i = 0; i < n3; ++i) s3 += Beam3HorizontalVelocity(Cell(i).beam3);

    if (settings.useOnlyBeam3BelowThreshold && settings.beam3Threshold > D) {
        s12 = 0;
        k12 = 0;
    } else if (!settings.useBeam3) {
        s3 = 0;
        k3 = 0;
    }
    if (k12 + k3 == 0) return 0.0f;
    const double mean = (m / (m + 1.0)) * (s3 * cs * c3 + s12 * cs) / (k12 + k3);
    // A depth of 0 or less leaves nothing to fit: no profile rather than NaN in the totals.
    if (!std::isfinite(mean)) return -999.0f;
    return static_cast<float>(mean);
}

CDischarge::BottomResult CDischarge::FindBottom() const {
    const int n = std::min(CellCount(), 50);
    const double cs = current.cellSize;
    const double bl = current.blanking;
    auto level = [&](int i, int16_t a) {
        const double r = std::max(MinEchoRange, (i * cs + bl) * K25);
        const double rConfigured = (i * static_cast<double>(config.cellSize) + bl) * K25;
        return 10.0 * std::log10(r) + 0.43 * a + 2.0 * 2.2 * rConfigured;
    };
    std::vector<double> y1(static_cast<size_t>(n)), y2(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        y1[static_cast<size_t>(i)] = level(i, Cell(i).signal1);
        y2[static_cast<size_t>(i)] = level(i, Cell(i).signal2);
    }
    auto peak = [n](const std::vector<double>& y) {
        double best = 0;
        int index = 0;
        for (int i = 0; i < n; ++i)
            if (y[static_cast<size_t>(i)] > best) {
                best = y[static_cast<size_t>(i)];
                index = i;
            }
        return index;
    };
    const int j1 = peak(y1);
    const int j2 = peak(y2);
    if (j1 == 0 || j1 == n - 1) return {-1, 0.0f};
    if (j2 == 0 || j2 == n - 1) return {-2, 0.0f};

    auto distance = [&](const std::vector<double>& y, int j) {
        const double ym = y[static_cast<size_t>(j - 1)];
        const double y0 = y[static_cast<size_t>(j)];
        const double yp = y[static_cast<size_t>(j + 1)];
        const double delta = (ym - yp) / (2.0 * (ym + yp - 2.0 * y0));
        const double corrected = std::fabs(std::sin((delta - 0.1) * 6.2831852) * (1.0 / 7.0) + delta);
        return (j + 1) * cs + bl - cs * corrected;
    };
    return {0, static_cast<float>((distance(y1, j1) + distance(y2, j2)) * 0.5)};
}

} // namespace fm
