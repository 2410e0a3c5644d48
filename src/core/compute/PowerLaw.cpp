// Power-law profile of one Tarvo record: beam geometry, good cells, the depth-averaged
// velocity and the bed found from the echo peak.
//
// Beams 1 and 2 form a symmetric pair at 25 degrees from the instrument axis; beam 3 is tilted 20
// degrees from the horizontal (70 degrees from the axis). The profile v(z) = vs (z/D)^(1/m) is fitted
// to the measured layer and integrated over the whole depth.
#include "core/compute/PowerLaw.h"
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
} // namespace

float TarvoProfile::TotalDepth() const {
    return r_.sensor.depth + d_.config.immersion;
}

float TarvoProfile::CellDepthBeams12(int k) const {
    const double p = r_.sensor.pitch * DegToRad;
    return static_cast<float>(std::cos(p) * k * r_.cellSize + r_.blanking + d_.config.immersion);
}

float TarvoProfile::CellDepthBeam3(int k) const {
    const double p = r_.sensor.pitch * DegToRad;
    return static_cast<float>((k * static_cast<double>(r_.cellSize) + r_.blanking) *
                                  std::cos(p + 70.0 * DegToRad) * K25 +
                              d_.config.immersion);
}

float TarvoProfile::HorizontalVelocity(float v1, float v2) const {
    const double p = r_.sensor.pitch * DegToRad;
    const double s2 = std::sin(Rad25 - p);
    const double s1 = std::sin(Rad25 + p);
    if (std::fabs(s2) < VerticalBeamSine) return static_cast<float>(-v1 / s1);
    if (std::fabs(s1) < VerticalBeamSine) return static_cast<float>(v2 / s2);
    return static_cast<float>(0.5 * (v2 / s2 - v1 / s1));
}

float TarvoProfile::Beam3HorizontalVelocity(float v3) const {
    const double p = r_.sensor.pitch * DegToRad;
    return static_cast<float>(-v3 / std::cos(20.0 * DegToRad - p));
}

int16_t TarvoProfile::GoodCellCount(int beam) const {
    const double p = r_.sensor.pitch * DegToRad;
    const double cs = r_.cellSize;
    const double h = beam == 3 ? std::cos(p + 70.0 * DegToRad) * K25 * cs : cs;
    if (cs == 0) return 0;
    const double usable = (static_cast<double>(r_.sensor.depth) - r_.blanking) *
                          d_.settings.depthPercent * 0.01 / h;
    int32_t count = truncSat<int32_t>(usable);
    const auto n = static_cast<int32_t>(r_.RecordCellCount());
    if (count > n) count = n;
    return static_cast<int16_t>(count);
}

float TarvoProfile::VerticalMeanVelocity() const {
    const double D = static_cast<double>(r_.sensor.depth) + d_.config.immersion;
    const int held = r_.CellCount();
    const int n12 = std::min<int>(GoodCellCount(1), held);
    const int n3 = std::min<int>(GoodCellCount(3), held);
    if (n12 <= 0 || n3 <= 0) return -999.0f;

    const double m = d_.PowerLawExponent();
    const double cs = r_.cellSize;
    const double p = r_.sensor.pitch * DegToRad;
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
    for (int i = 0; i < n12; ++i) s12 += HorizontalVelocity(r_.Cell(i).beam1, r_.Cell(i).beam2);
    for (int i = 0; i < n3; ++i) s3 += Beam3HorizontalVelocity(r_.Cell(i).beam3);

    if (d_.settings.useOnlyBeam3BelowThreshold && d_.settings.beam3Threshold > D) {
        s12 = 0;
        k12 = 0;
    } else if (!d_.settings.useBeam3) {
        s3 = 0;
        k3 = 0;
    }
    if (k12 + k3 == 0) return 0.0f;
    const double mean = (m / (m + 1.0)) * (s3 * cs * c3 + s12 * cs) / (k12 + k3);
    // A depth of 0 or less leaves nothing to fit: no profile rather than NaN in the totals.
    if (!std::isfinite(mean)) return -999.0f;
    return static_cast<float>(mean);
}

TarvoProfile::BottomResult TarvoProfile::FindBottom() const {
    const int n = std::min(r_.CellCount(), 50);
    const double cs = r_.cellSize;
    const double bl = r_.blanking;
    auto level = [&](int i, int16_t a) {
        const double r = std::max(MinEchoRange, (i * cs + bl) * K25);
        const double rConfigured = (i * static_cast<double>(d_.config.cellSize) + bl) * K25;
        return 10.0 * std::log10(r) + 0.43 * a + 2.0 * 2.2 * rConfigured;
    };
    std::vector<double> y1(static_cast<size_t>(n)), y2(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        y1[static_cast<size_t>(i)] = level(i, r_.Cell(i).signal1);
        y2[static_cast<size_t>(i)] = level(i, r_.Cell(i).signal2);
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
