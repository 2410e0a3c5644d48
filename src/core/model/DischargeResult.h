#pragma once
// Totals of one discharge computation (Tarvo or point measurement), in the measurement's units.
#include <cstdint>

namespace fm {

struct DischargeResult {
    // Point measurements: highest vertical number used; Tarvo: verticals read.
    int32_t verticals = 0;
    int32_t points = 0; // point measurements only
    float discharge = 0;
    float dischargeStd = 0;
    float width = 0;
    float area = 0;
    float meanDepth = 0;
    float meanVelocity = 0;
    float wettedPerimeter = 0;
    // Point measurements only.
    float maxPointVelocity = 0;
    float minPointVelocity = 0;
    // -9999 = not measured.
    float maxSurfaceVelocity = -9999.0f;
    float meanSurfaceVelocity = -9999.0f;
    float meanSnr = 0;         // dB
    float meanTemperature = 0; // degrees C
    float meanFlowAngle = 0;   // degrees
    float meanIceThickness = 0;
    float meanSlushThickness = 0;
    float slushArea = 0;
};

// ISO 748 uncertainty components, all in percent.
struct UncertaintyResult {
    float overall = 0;
    float verticals = 0; // number of verticals
    float accuracy = 0;  // calibration
    float depth = 0;
    float method = 0;    // points per vertical
    float velocity = 0;  // exposure
    float width = 0;
};

} // namespace fm
