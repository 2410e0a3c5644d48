/*
 * Holds the ISO 748 component values and the per-vertical sums. addVertical adds each vertical's
 * squared component percentages weighted by q². finish divides those sums by the square of the
 * total discharge and adds the accuracy and verticals components.
 */
#include "core/compute/Uncertainty.h"

#include <cmath>

#include "support/Numbers.h"

namespace fm {

namespace iso748 {

double DepthPercent(float depth, double depthLimit) { return DecimalValue(depth) <= depthLimit ? 1.5 : 0.5; }

double PointsPercent(int points) {
    switch (points) {
    case 1: return 7.5;
    case 2: return 3.5;
    case 3: return 3.0;
    case 4: return 2.7;
    default: return 2.5;
    }
}

// Ten verticals give 32 × 10^-0.88 ≈ 4.2 %.
double VerticalsPercent(int verticals) { return 32.0 * std::pow(static_cast<double>(verticals), -0.88); }

double DepthLimitFor(int unitByte) { return unitByte == 2 ? 1.0 : 0.3; }

} // namespace iso748

void Iso748Sums::addVertical(double q, int points, float depth, double meanVelocity, double sigma) {
    sumQ_ += q;
    // The discharge is added before this check, so a vertical without points still enlarges the
    // total Q that finish divides by.
    if (points < 1) return;
    const double ue = meanVelocity != 0 ? 100.0 * sigma / meanVelocity : 0.0;
    const double up = iso748::PointsPercent(points);
    const double ud = iso748::DepthPercent(depth, depthLimit_);
    const double ub = iso748::WidthPercent;
    const double q2 = q * q;
    // The velocity component shrinks with the number of points: a 10 % deviation over 4 points
    // adds 100 / 4 = 25.
    const double exposure = ue * ue / points;
    total_ += (exposure + up * up + ud * ud + ub * ub) * q2;
    depth_ += ud * ud * q2;
    width_ += ub * ub * q2;
    points_ += up * up * q2;
    exposure_ += exposure * q2;
}

UncertaintyResult Iso748Sums::finish() const {
    UncertaintyResult r;
    if (verticals_ < 1) return r;
    double q2 = sumQ_ * sumQ_;
    // A zero total discharge is replaced by 1 so the divisions below stay finite.
    if (q2 == 0) q2 = 1;
    const double nv = iso748::VerticalsPercent(verticals_);
    const double acc = iso748::AccuracyPercent;
    r.verticals = static_cast<float>(nv);
    r.accuracy = static_cast<float>(acc);
    // Accuracy and verticals enter unweighted, outside the q²-weighted sum.
    r.overall = static_cast<float>(std::sqrt(total_ / q2 + acc * acc + nv * nv));
    r.depth = static_cast<float>(std::sqrt(depth_ / q2));
    r.width = static_cast<float>(std::sqrt(width_ / q2));
    r.method = static_cast<float>(std::sqrt(points_ / q2));
    r.velocity = static_cast<float>(std::sqrt(exposure_ / q2));
    return r;
}

} // namespace fm
