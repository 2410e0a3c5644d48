// Relative standard deviation of the discharge of one Tarvo vertical, from the scatter of its depth
// and of its mean velocity. ComputeDischarge sums (relStdQ x q)^2 into the deviation of Q.
#include "core/compute/PowerLaw.h"

#include <cmath>

namespace fm {

float TarvoProfile::RelativeStdQ(float meanVelocity) const {
    const float h = r_.sensor.depth;
    const float v = meanVelocity;
    if (!(h > 0.0f && v > 0.0f)) return 0.0f;
    // Missing or implausibly large deviations are bounded at 10 % of the value.
    float sh = r_.statistics.stdDepth;
    if (std::isnan(sh) || sh > 0.1f * h) sh = 0.1f * h;
    float sv = r_.statistics.stdMeanVelocity;
    if (std::isnan(sv) || sv > 0.1f * v) sv = 0.1f * v;
    const float rh = sh / h;
    const float rv = sv / v;
    return std::sqrt(rh * rh + rv * rv);
}

} // namespace fm
