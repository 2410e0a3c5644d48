// Reading, seeking and rewriting records of a Tarvo vertical data file (Verticals.dat or
// RawVerticals.dat): header blocks, then the record's cells.
#include "core/model/CDischarge.h"
#include "core/tarvo/TarvoRecord.h"
#include "support/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fm {

namespace {
bool readExactly(std::istream& file, uint8_t* buffer, size_t size) {
    file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    return static_cast<size_t>(file.gcount()) == size;
}

// A negative count in a damaged file means no cells.
size_t cellCountOf(const TarvoIdentificationBlock& id) {
    return id.cellCount > 0 ? static_cast<size_t>(id.cellCount) : 0;
}
} // namespace

int CDischarge::ReadVerticalBlock(std::istream& file) {
    uint8_t buffer[TarvoIdentificationBlock::Size];
    if (!readExactly(file, buffer, TarvoIdentificationBlock::Size)) return -1;
    current.identification.decode(buffer);
    int bytes = TarvoIdentificationBlock::Size;
    if (!current.identification.hasGeometryBlock()) {
        // Older records carry no geometry: the configured cell size and blanking apply.
        current.geometry.cellSize = config.cellSize;
        current.geometry.blanking = config.blanking;
    } else {
        if (!readExactly(file, buffer, TarvoGeometryBlock::Size)) return -1;
        current.geometry.decode(buffer);
        bytes += TarvoGeometryBlock::Size;
    }
    current.cellSize = settings.fixedCellSize != 0 ? settings.fixedCellSize : current.geometry.cellSize;
    current.blanking = current.geometry.blanking;
    if (!readExactly(file, buffer, TarvoSensorBlock::Size)) return -1;
    current.sensor.decode(buffer);
    if (!readExactly(file, buffer, TarvoStatisticsBlock::Size)) return -1;
    current.statistics.decode(buffer);
    return bytes + static_cast<int>(TarvoSensorBlock::Size + TarvoStatisticsBlock::Size);
}

bool CDischarge::ReadCells(std::istream& file) {
    ClearCells();
    const size_t n = cellCountOf(current.identification);
    current.rawCells.assign(n * TarvoCellSize, 0);
    if (n == 0) return true;
    if (!readExactly(file, current.rawCells.data(), current.rawCells.size())) {
        current.rawCells.clear();
        return false;
    }
    for (size_t i = 0; i < n; ++i) AddCell(TarvoCell::decode(current.rawCells.data() + i * TarvoCellSize));
    return true;
}

int CDischarge::LoadVerticals(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file.is_open()) {
        SetError(ErrorOpenFile, "Error opening file");
        return 0;
    }
    inputFileName = fileName;
    largestCellCount = 0;
    lastSensorSerial = 0;
    ClearVerticals();
    measurement.startTime = 0;
    measurement.endTime = 0;

    int count = 0;
    std::vector<MeasuredVertical> read;
    // Records are read until one is cut short; the verticals read before it stay.
    while (ReadVerticalBlock(file) > 0) {
        const auto& id = current.identification;
        const int32_t n = static_cast<int32_t>(cellCountOf(id));
        if (!ReadCells(file)) break;
        if (n > largestCellCount) largestCellCount = n;
        lastSensorSerial = current.geometry.sensorSerial;

        MeasuredVertical v;
        v.time = id.time;
        if (count == 0) measurement.startTime = id.time;
        measurement.endTime = id.time;
        v.valid = id.valid;
        v.number = id.verticalNumber;
        v.position = id.position;
        v.depth = current.sensor.depth + config.immersion;
        v.heading = current.sensor.heading;
        // Exports index cells up to this count, so it never exceeds the cells actually held.
        v.goodCells = std::min<int16_t>(GoodCellCount(1), static_cast<int16_t>(CellCount()));
        v.index = static_cast<int16_t>(count);
        const float mean = VerticalMeanVelocity();
        v.meanVelocity = mean < -900.0f ? 0.0f : mean;
        v.relStdQ = RelativeStdQ(v.meanVelocity);
        read.push_back(std::move(v));
        ++count;
    }
    AddVerticals(std::move(read));
    return count;
}

long long CDischarge::SeekVertical(std::istream& file, int k) {
    if (k < 0) return -1;
    file.clear();
    file.seekg(0);
    for (int i = 0; i <= k; ++i) {
        const std::streamoff offset = file.tellg();
        if (offset < 0) return -1;
        if (ReadVerticalBlock(file) < 0) return -1;
        if (!ReadCells(file)) return -1;
        if (i == k) return static_cast<long long>(offset);
    }
    return -1;
}

bool CDischarge::WriteVerticalBlock(std::ostream& file, long long offset) {
    // The geometry as read: a fixed cell size in use never goes into the file. Then every cell as
    // it is in the file, also those left out of the cell list.
    std::vector<uint8_t> record =
        EncodeTarvoRecordHeader(current.identification, current.geometry, current.sensor, current.statistics);
    record.insert(record.end(), current.rawCells.begin(), current.rawCells.end());

    file.clear();
    file.seekp(static_cast<std::streamoff>(offset));
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    file.flush();
    return static_cast<bool>(file);
}

bool CDischarge::WriteVerticalBlock(const std::string& fileName, long long offset) {
    auto content = readFile(fileName);
    if (!content || offset < 0 || static_cast<unsigned long long>(offset) > content->size()) {
        SetError(ErrorOpenFile, "Error opening file");
        return false;
    }
    std::stringstream buffer(std::move(*content), std::ios::in | std::ios::out | std::ios::binary);
    if (!WriteVerticalBlock(static_cast<std::ostream&>(buffer), offset)) {
        SetError(ErrorOpenFile, "Error opening file");
        return false;
    }
    if (!writeFileAtomic(fileName, buffer.str())) {
        SetError(ErrorCreateFile, "Error creating file " + fileName);
        return false;
    }
    return true;
}

} // namespace fm
