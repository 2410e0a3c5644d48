#pragma once
// Discharge of a point measurement by the velocity-area method: each vertical's mean velocity from
// its points by its measurement method, segment discharges by the mid- or mean-section method,
// triangular edges at both banks, ice and slush corrections, wetted perimeter and the ISO 748 sums.
#include <array>
#include <string>
#include <vector>

#include "core/model/PointMeasurement.h"

namespace fm {

struct VerticalVelocity {
    float mean = 0;
    float std = 0;
    float largestPoint = 0; // point velocity of the largest magnitude (weighted methods only)
};

// Weights of the fixed-point methods, shallowest point first; empty for multipoint and the rest.
std::vector<float> PointMethodWeights(int method, float iceCoefficient, float surfaceCoefficient);

// The method a vertical is computed with: a point count that does not fit the method makes it
// multipoint, a single multipoint point makes it "1 Point", and with the numerical average on a
// 3-point vertical takes equal weights (code 14).
int EffectiveVerticalMethod(int method, int points, bool numericalAverage);

// Mean velocity of a slot (its points are sorted by depth first).
VerticalVelocity ZoxVerticalMeanVelocity(PointVertical& slot, const PointHeader& header, float bottomCoefficient,
                                         bool numericalAverage);

struct ZoxDischargeOptions {
    // "Use Numerical average for averaging 3-point velocities": 3-point verticals get equal
    // weights. The ice test keeps the header's own measurement method.
    bool numericalAverage = false;
    // Diagnostic trace DEBUG.TXT in this folder; empty = none.
    std::string debugFolder;
};

// Computes slots 1..verticals (the highest vertical number) into the slots, m.result and
// m.uncertainty; sets the header's processing mark. Returns 0.
int ComputeZoxDischarge(int verticals, PointMeasurement& m, const ZoxDischargeOptions& options);

} // namespace fm
