// The depth file of a measurement's cross-section.
#include "core/export/DepthFile.h"
#include "support/AtomicFile.h"
#include "support/Format.h"

namespace fm {

// Writes one "distance,depth" line for edge 1, for each vertical and for edge 2, all scaled by L.
// It returns the vertical count, or -1 when writing fails.
int WriteDepthFile(const CDischarge& d, const std::string& path, bool negative, float offset) {
    const float L = d.settings.lengthFactor;
    const float sign = negative ? -1.0f : 1.0f;
    auto line = [&](float distance, float depth) {
        // With negative, offset 10, depth 2 and L = 1, the depth field reads "8.00".
        return strf("%.2f,%.2f\r\n", distance * L, (sign * depth + offset) * L);
    };
    std::string out = line(d.config.edge1Position, d.config.edge1Depth);
    for (const MeasuredVertical& v : d.Verticals()) out += line(v.position, v.depth);
    out += line(d.config.edge2Position, d.config.edge2Depth);
    if (!writeFileAtomic(path, out)) return -1;
    return d.VerticalCount();
}

} // namespace fm
