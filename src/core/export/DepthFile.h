#pragma once
// The depth file: the cross-section profile of a measurement as "distance,depth" lines (CR LF) —
// the start edge, every listed vertical, the end edge — with a chosen sign and a constant offset
// for the depths, in display units.
#include "core/model/CDischarge.h"

#include <string>

namespace fm {

// Depths are (+/-depth + offset) x length factor, distances x length factor, both "%.2f". Written
// atomically; the number of verticals written, or -1 when the file cannot be written.
int WriteDepthFile(const CDischarge& measurement, const std::string& path, bool negative, float offset);

} // namespace fm
