#pragma once
// The power-law profile of one Tarvo record under a measurement's calculation settings,
// configuration (immersion, configured cell size) and power-law exponent: cell depths, horizontal
// velocities, good cells, the depth-averaged velocity, the bed from the echo peak and the
// uncertainty of the vertical's discharge.
//
// A profile refers to the measurement and the record it is made with; both must outlive it.
// Cells are counted from 1 where a parameter is named k.
#include "core/model/CDischarge.h"
#include "core/model/TarvoVerticalBlocks.h"

#include <cstdint>

namespace fm {

class TarvoProfile {
public:
    TarvoProfile(const CDischarge& measurement, const TarvoVerticalRecord& record)
        : d_(measurement), r_(record) {}

    // Result of FindBottom: status 0 found, -1 beam 1 peak at the first or last cell, -2 the same
    // for beam 2; distance from the transducers (0 unless found).
    struct BottomResult {
        int status = 0;
        float distance = 0;
    };

    // Measured depth below the transducers plus their immersion.
    float TotalDepth() const;
    float CellDepthBeams12(int k) const;
    float CellDepthBeam3(int k) const;
    // Horizontal velocity from the along-beam velocities of beams 1 and 2 at the record's pitch.
    // At a pitch of +/-25 degrees one beam points straight down and sees no horizontal motion;
    // the velocity then comes from the other beam alone.
    float HorizontalVelocity(float v1, float v2) const;
    float Beam3HorizontalVelocity(float v3) const;
    // Usable cells of a beam (1, 2 or 3) by depth, at most the record's number of cells.
    int16_t GoodCellCount(int beam) const;
    // Depth-averaged velocity, or -999 when no profile can be fitted.
    float VerticalMeanVelocity() const;
    // Bed from the echo peak of beams 1 and 2.
    BottomResult FindBottom() const;
    // Relative standard deviation of the vertical's q with mean velocity v (fraction).
    float RelativeStdQ(float meanVelocity) const;

private:
    const CDischarge& d_;
    const TarvoVerticalRecord& r_;
};

} // namespace fm
