#pragma once
// Discharge of a Tarvo measurement's vertical list by the mid-section method with triangular edge
// areas: each valid vertical's segment between its valid neighbours (the edges where none), the
// segment turned by the compass correction when the settings ask for it, and the two edge pieces.
// Single precision throughout, like the instrument's own software.
#include "core/model/CDischarge.h"
#include "core/model/DischargeResult.h"

namespace fm {

// Fills every vertical's segment (q, width, neighbours, edge discharge) and the result, and returns
// Q; an empty list leaves the result untouched and returns 0. Edges given in descending order are
// swapped in the measurement's configuration block itself.
float ComputeTarvoDischarge(CDischarge& measurement, DischargeResult& result);

// Discharge of one vertical at a position between its valid neighbours in the measurement's list
// (the segment rule of ComputeTarvoDischarge), whether or not the vertical itself is in the list.
float TarvoVerticalDischarge(const CDischarge& measurement, float position, float meanVelocity, float heading,
                             float depth);

} // namespace fm
