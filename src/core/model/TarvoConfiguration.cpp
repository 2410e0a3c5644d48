/*
 * Converts the configuration block to and from its 324-byte file image through a single offset
 * table, walked by le::Writer for output and le::Reader for input, so both directions use the same
 * offsets. fromBytes first renders the current block, overlays the input bytes on that image, then
 * decodes the whole image back into the fields.
 */
#include "core/model/TarvoConfiguration.h"

#include "core/model/ByteOrder.h"

#include <algorithm>

namespace fm {

namespace {
// The fields at their offsets, for reading and writing alike (le::Reader, le::Writer).
template <typename Block, typename Field>
void configurationLayout(Block& c, Field&& f) {
    // Fields tile bytes 0 to 323 with no gap (padding arrays fill 6, 14, 30 and 66), so any offset
    // change must keep the header's layout.
    f(0, c.softwareVersion);
    f(2, c.carried2);
    f(4, c.carried4);
    f(6, c.padding6);
    f(8, c.blanking);
    f(12, c.numberOfCells);
    f(14, c.padding14);
    f(16, c.cellSize);
    f(20, c.maxDepth);
    f(24, c.immersion);
    f(28, c.measuringTime);
    f(30, c.padding30);
    f(32, c.edge1Position);
    f(36, c.carried36);
    f(40, c.spacing);
    f(44, c.edge2Position);
    f(48, c.edge1Depth);
    f(52, c.edge2Depth);
    f(56, c.edge1Factor);
    f(60, c.edge2Factor);
    f(64, c.startEdge);
    f(66, c.padding66);
    f(68, c.waterLevel1);
    f(72, c.waterLevel2);
    f(76, c.setting76);
    f(80, c.lineHeading);
    f(84, c.operatorName);
    f(124, c.notes);
    f(224, c.stationNumber);
    f(266, c.measurementNumber);
    f(284, c.calibrationDate);
    f(304, c.controlText);
}
} // namespace

std::array<uint8_t, TarvoConfiguration::Size> TarvoConfiguration::toBytes() const {
    std::array<uint8_t, Size> b{};
    configurationLayout(*this, le::Writer{b.data()});
    return b;
}

void TarvoConfiguration::fromBytes(const uint8_t* data, size_t length) {
    // Bytes past a short input keep the block's values.
    std::array<uint8_t, Size> b = toBytes();
    // Input longer than 324 bytes is clamped; with length 0 the block decodes back to its own
    // values.
    std::copy(data, data + std::min(length, Size), b.begin());
    configurationLayout(*this, le::Reader{b.data()});
}

} // namespace fm
