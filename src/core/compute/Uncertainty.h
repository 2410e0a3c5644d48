#pragma once
// ISO 748 velocity-area uncertainty of a point measurement. The discharge computation feeds one
// vertical at a time; finish() turns the sums into the percentages of the UncertaintyResult.
#include "core/model/DischargeResult.h"

namespace fm {

// Component values in percent.
namespace iso748 {
inline constexpr double WidthPercent = 0.5;
inline constexpr double AccuracyPercent = 1.0;
// 1.5 for shallow verticals (at most `depthLimit` deep), else 0.5. The stored depth is compared on
// the decimal it stands for: a vertical of exactly 0.300 m is at the limit.
double DepthPercent(float depth, double depthLimit);
// n = 1: 7.5, 2: 3.5, 3: 3.0, 4: 2.7, otherwise 2.5.
double PointsPercent(int points);
// 32 * m^-0.88.
double VerticalsPercent(int verticals);
// Depth limit of the depth component: 1.0 for imperial data (unit byte 2), else 0.3.
double DepthLimitFor(int unitByte);
} // namespace iso748

class Iso748Sums {
public:
    explicit Iso748Sums(double depthLimit) : depthLimit_(depthLimit) {}

    // One vertical visited by the discharge computation: q is the mid-section product
    // width x depth x mean velocity whatever the section method; sigma is the velocity standard
    // deviation. Verticals without points only add to the total discharge.
    void addVertical(double q, int points, float depth, double meanVelocity, double sigma);
    // A valid vertical of non-zero depth (m of the verticals component).
    void countVertical() { ++verticals_; }
    int verticals() const { return verticals_; }

    // All zero when no vertical was counted.
    UncertaintyResult finish() const;

private:
    double depthLimit_;
    int verticals_ = 0;
    double total_ = 0, depth_ = 0, width_ = 0, points_ = 0, exposure_ = 0, sumQ_ = 0;
};

} // namespace fm
