#pragma once
// The verticals that the BAREME and JAU files write, read the same way for both writers. Which
// kind a measurement has is its origin's ExportedVerticals (core/instrument):
//   profiles     every vertical of the list, read from the vertical data file, with a sample of its
//                good cells: of the n cells used, every (n / divisor + 1)-th from the first;
//   point data   the measured verticals (state 1) among slots 1..verticals, each with its readings.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/lang/Translator.h"
#include "core/model/CDischarge.h"
#include "core/model/PointMeasurement.h"

namespace fm {

class UserInterface;

struct SampledCell {
    float depth = 0;  // below the surface along beams 1 and 2, positive
    double speed = 0; // the cell's velocity as a magnitude, at most 9.99 m/s
};

struct SampledProfile {
    MeasuredVertical vertical;
    std::vector<SampledCell> cells;
};

// Nothing when the vertical data file cannot be opened, or (after "Error reading profile"
// through ui) when a vertical's record cannot be read: the writers then leave the verticals out.
std::optional<std::vector<SampledProfile>> SampleProfiles(const CDischarge& cd, const std::string& verticalDataFile,
                                                          int divisor, UserInterface* ui,
                                                          const Translator& translate);

struct MeasuredPointVertical {
    const PointVertical* vertical = nullptr;
    std::span<const PointReading> readings; // its points, at most PointVertical::MaxPoints
};

std::vector<MeasuredPointVertical> MeasuredPointVerticals(const PointMeasurement& pm, int verticals);

} // namespace fm
