#pragma once
// Byte image of one record of a Tarvo vertical data file, built from its blocks and cells. Used to
// write records back and by the sample generator.
#include "core/model/CDischarge.h"
#include "core/model/TarvoVerticalBlocks.h"

#include <cstdint>
#include <vector>

namespace fm {

// Header blocks in file order; the geometry block only when the identification's version is 200
// or more.
std::vector<uint8_t> EncodeTarvoRecordHeader(const TarvoIdentificationBlock& identification,
                                             const TarvoGeometryBlock& geometry, const TarvoSensorBlock& sensor,
                                             const TarvoStatisticsBlock& statistics);

// Header followed by the cells. The identification's cell count is written as it stands, so a
// caller can also build damaged records on purpose.
std::vector<uint8_t> EncodeTarvoRecord(const TarvoIdentificationBlock& identification,
                                       const TarvoGeometryBlock& geometry, const TarvoSensorBlock& sensor,
                                       const TarvoStatisticsBlock& statistics,
                                       const std::vector<TarvoCell>& cells);

} // namespace fm
