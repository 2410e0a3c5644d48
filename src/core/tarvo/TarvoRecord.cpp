/*
 * Serialises one vertical record into bytes: the header blocks are written back to back in file
 * order, then each cell is appended at a fixed stride.
 */
#include "core/tarvo/TarvoRecord.h"

namespace fm {

std::vector<uint8_t> EncodeTarvoRecordHeader(const TarvoIdentificationBlock& identification,
                                             const TarvoGeometryBlock& geometry, const TarvoSensorBlock& sensor,
                                             const TarvoStatisticsBlock& statistics) {
    const bool withGeometry = identification.hasGeometryBlock();
    // Sized once up front; the geometry block's bytes are counted only when the identification
    // says the record has one.
    std::vector<uint8_t> out(TarvoIdentificationBlock::Size + (withGeometry ? TarvoGeometryBlock::Size : 0) +
                             TarvoSensorBlock::Size + TarvoStatisticsBlock::Size);
    uint8_t* p = out.data();
    // Each encode writes at p, which is then advanced by that block's size, so the order of these
    // calls is the order in the file.
    identification.encode(p);
    p += TarvoIdentificationBlock::Size;
    if (withGeometry) {
        geometry.encode(p);
        p += TarvoGeometryBlock::Size;
    }
    sensor.encode(p);
    p += TarvoSensorBlock::Size;
    statistics.encode(p);
    return out;
}

std::vector<uint8_t> EncodeTarvoRecord(const TarvoIdentificationBlock& identification,
                                       const TarvoGeometryBlock& geometry, const TarvoSensorBlock& sensor,
                                       const TarvoStatisticsBlock& statistics,
                                       const std::vector<TarvoCell>& cells) {
    std::vector<uint8_t> out = EncodeTarvoRecordHeader(identification, geometry, sensor, statistics);
    const size_t headerSize = out.size();
    out.resize(headerSize + cells.size() * TarvoCellSize);
    // Cell i starts at headerSize + i * TarvoCellSize; the number of cells written follows the
    // vector, not the identification's cell count.
    for (size_t i = 0; i < cells.size(); ++i) cells[i].encode(out.data() + headerSize + i * TarvoCellSize);
    return out;
}

} // namespace fm
