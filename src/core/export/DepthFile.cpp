// The depth file: the cross-section profile (both edges and every vertical) as "distance,depth"
// lines, with a chosen sign and a constant offset for the depths.
#include "core/model/CDischarge.h"
#include "support/AtomicFile.h"
#include "support/Format.h"

namespace fm {

int CDischarge::WriteProfileFile(const std::string& fileName, bool negative, float offset) const {
    const float L = settings.lengthFactor;
    const float sign = negative ? -1.0f : 1.0f;
    auto line = [&](float distance, float depth) {
        return strf("%.2f,%.2f\r\n", distance * L, (sign * depth + offset) * L);
    };
    std::string out = line(config.edge1Position, config.edge1Depth);
    for (const MeasuredVertical& v : verticals_) out += line(v.position, v.depth);
    out += line(config.edge2Position, config.edge2Depth);
    if (!writeFileAtomic(fileName, out)) return -1;
    return VerticalCount();
}

} // namespace fm
