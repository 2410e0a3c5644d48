/*
 * Decodes and encodes a vertical record's fixed-size header blocks and its cells. Each block has
 * one offset table, walked by le::Reader to decode and by le::Writer to encode, so both directions
 * share offsets. A record's cell list grows through AddCell, which refuses a cell whose velocity
 * is NaN.
 */
#include "core/model/TarvoVerticalBlocks.h"

#include "core/model/ByteOrder.h"

#include <algorithm>
#include <cmath>

namespace fm {

namespace {
// Each block's fields at their offsets, for reading and writing alike (le::Reader, le::Writer).
template <typename Block, typename Field>
void identificationLayout(Block& b, Field&& f) {
    // time is an 8-byte double, so valid starts at 8; the last field, a 4-byte array at 36, ends
    // at Size 40.
    f(0, b.time);
    f(8, b.valid);
    f(12, b.verticalNumber);
    f(14, b.carried14);
    f(16, b.cellCount);
    f(18, b.version);
    f(20, b.position);
    f(24, b.carried24);
    f(28, b.carried28);
    f(32, b.instrumentMeanVelocity);
    f(36, b.carried36);
}

template <typename Block, typename Field>
void geometryLayout(Block& b, Field&& f) {
    f(0, b.cellSize);
    f(4, b.blanking);
    f(8, b.carried8);
    f(12, b.carried12);
    // The 2-byte fields at 16 and 18 end the block at Size 20.
    f(16, b.sensorSerial);
    f(18, b.carried18);
}

template <typename Block, typename Field>
void sensorLayout(Block& b, Field&& f) {
    f(0, b.battery);
    f(4, b.soundSpeed);
    f(8, b.heading);
    // carried12 is an 8-byte array, which is why pitch sits at 20 rather than 16.
    f(12, b.carried12);
    f(20, b.pitch);
    f(24, b.roll);
    f(28, b.temperature);
    f(32, b.depth);
    f(36, b.depthQuality);
    f(38, b.carried38);
}

template <typename Block, typename Field>
void statisticsLayout(Block& b, Field&& f) {
    // The 8-byte carried0 puts the first deviation at 8; carried28 ends the block at Size 32.
    f(0, b.carried0);
    f(8, b.stdMeanVelocity);
    f(12, b.stdRoll);
    f(16, b.stdPitch);
    f(20, b.stdHeading);
    f(24, b.stdDepth);
    f(28, b.carried28);
}

template <typename Block, typename Field>
void cellLayout(Block& b, Field&& f) {
    // Four 4-byte floats and four 2-byte ints fill exactly TarvoCellSize, 24 bytes.
    f(0, b.velocity);
    f(4, b.beam1);
    f(8, b.beam2);
    f(12, b.beam3);
    f(16, b.signal1);
    f(18, b.signal2);
    f(20, b.signal3);
    f(22, b.carried);
}
} // namespace

// p must point at Size readable bytes; each call covers one block, and the caller advances by
// Size.
void TarvoIdentificationBlock::decode(const uint8_t* p) { identificationLayout(*this, le::Reader{p}); }

void TarvoIdentificationBlock::encode(uint8_t* p) const { identificationLayout(*this, le::Writer{p}); }

void TarvoGeometryBlock::decode(const uint8_t* p) { geometryLayout(*this, le::Reader{p}); }

void TarvoGeometryBlock::encode(uint8_t* p) const { geometryLayout(*this, le::Writer{p}); }

void TarvoSensorBlock::decode(const uint8_t* p) { sensorLayout(*this, le::Reader{p}); }

void TarvoSensorBlock::encode(uint8_t* p) const { sensorLayout(*this, le::Writer{p}); }

void TarvoStatisticsBlock::decode(const uint8_t* p) { statisticsLayout(*this, le::Reader{p}); }

void TarvoStatisticsBlock::encode(uint8_t* p) const { statisticsLayout(*this, le::Writer{p}); }

// Unlike the blocks, a cell is built and returned by value, so reading a cell list needs no
// existing object.
TarvoCell TarvoCell::decode(const uint8_t* p) {
    TarvoCell c;
    cellLayout(c, le::Reader{p});
    return c;
}

void TarvoCell::encode(uint8_t* p) const { cellLayout(*this, le::Writer{p}); }

bool TarvoVerticalRecord::AddCell(const TarvoCell& cell) {
    // Only the cell list is guarded; rawCells is not touched here, so a refused cell still reaches
    // the file when written back.
    if (std::isnan(cell.velocity)) return false;
    cells.push_back(cell);
    return true;
}

} // namespace fm
