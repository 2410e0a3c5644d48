// Reading, seeking and rewriting records of a Tarvo vertical data file (Verticals.dat or
// RawVerticals.dat): header blocks, then the record's cells.
#include "core/tarvo/TarvoVerticalFile.h"

#include "core/compute/PowerLaw.h"
#include "core/tarvo/TarvoFileErrors.h"
#include "core/tarvo/TarvoRecord.h"
#include "support/AtomicFile.h"

#include <algorithm>
#include <sstream>

namespace fm {

namespace {
bool readExactly(std::istream& file, uint8_t* buffer, size_t size) {
    file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    return static_cast<size_t>(file.gcount()) == size;
}
} // namespace

int ReadTarvoRecordHeader(std::istream& file, TarvoVerticalRecord& record, const TarvoConfiguration& config,
                          float fixedCellSize) {
    uint8_t buffer[TarvoIdentificationBlock::Size];
    if (!readExactly(file, buffer, TarvoIdentificationBlock::Size)) return -1;
    record.identification.decode(buffer);
    int bytes = TarvoIdentificationBlock::Size;
    if (!record.identification.hasGeometryBlock()) {
        // Older records carry no geometry: the configured cell size and blanking apply.
        record.geometry.cellSize = config.cellSize;
        record.geometry.blanking = config.blanking;
    } else {
        if (!readExactly(file, buffer, TarvoGeometryBlock::Size)) return -1;
        record.geometry.decode(buffer);
        bytes += TarvoGeometryBlock::Size;
    }
    record.cellSize = fixedCellSize != 0 ? fixedCellSize : record.geometry.cellSize;
    record.blanking = record.geometry.blanking;
    if (!readExactly(file, buffer, TarvoSensorBlock::Size)) return -1;
    record.sensor.decode(buffer);
    if (!readExactly(file, buffer, TarvoStatisticsBlock::Size)) return -1;
    record.statistics.decode(buffer);
    return bytes + static_cast<int>(TarvoSensorBlock::Size + TarvoStatisticsBlock::Size);
}

bool ReadTarvoRecordCells(std::istream& file, TarvoVerticalRecord& record) {
    record.cells.clear();
    const size_t n = record.RecordCellCount();
    const size_t size = n * TarvoCellSize;
    record.rawCells.clear();
    // Read in steps, so that a damaged header that claims far more cells than the file holds
    // costs no more memory than the file has left.
    constexpr size_t step = 64 * 1024;
    while (record.rawCells.size() < size) {
        const size_t had = record.rawCells.size();
        const size_t part = std::min(step, size - had);
        record.rawCells.resize(had + part);
        if (!readExactly(file, record.rawCells.data() + had, part)) {
            record.rawCells.clear();
            return false;
        }
    }
    if (n == 0) return true;
    record.cells.reserve(n);
    for (size_t i = 0; i < n; ++i) record.AddCell(TarvoCell::decode(record.rawCells.data() + i * TarvoCellSize));
    return true;
}

TarvoVerticalReader::TarvoVerticalReader(const std::string& fileName, const TarvoConfiguration& config,
                                         float fixedCellSize)
    : file_(fileName, std::ios::binary), config_(config), fixedCellSize_(fixedCellSize) {}

void TarvoVerticalReader::rewind() { seek(0, 0); }

bool TarvoVerticalReader::seek(long long offset, int index) {
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    nextIndex_ = index;
    return static_cast<bool>(file_);
}

const TarvoVerticalRecord* TarvoVerticalReader::next() {
    if (!file_.is_open()) return nullptr;
    const std::streamoff offset = file_.tellg();
    if (offset < 0) return nullptr;
    recordOffset_ = static_cast<long long>(offset);
    if (ReadTarvoRecordHeader(file_, record_, config_, fixedCellSize_) < 0) return nullptr;
    if (!ReadTarvoRecordCells(file_, record_)) return nullptr;
    if (static_cast<size_t>(nextIndex_) == starts_.size()) {
        starts_.push_back(recordOffset_);
        const std::streamoff end = file_.tellg();
        knownEnd_ = end < 0 ? recordOffset_ : static_cast<long long>(end);
    }
    ++nextIndex_;
    return &record_;
}

const TarvoVerticalRecord* TarvoVerticalReader::read(int k) {
    if (k < 0 || !file_.is_open()) return nullptr;
    if (k != nextIndex_) {
        if (static_cast<size_t>(k) < starts_.size()) {
            // A record passed before: read it afresh from its start.
            if (!seek(starts_[static_cast<size_t>(k)], k)) return nullptr;
            record_ = TarvoVerticalRecord{};
        } else if (static_cast<size_t>(nextIndex_) != starts_.size()) {
            // Beyond the records passed: go on from the end of the last one.
            if (!seek(knownEnd_, static_cast<int>(starts_.size()))) return nullptr;
        }
    }
    while (nextIndex_ < k)
        if (!next()) return nullptr;
    return next();
}

int LoadTarvoVerticalList(CDischarge& d, const std::string& fileName) {
    TarvoVerticalReader reader(fileName, d);
    if (!reader.isOpen()) {
        d.SetError(TarvoFileError::OpenFile, "Error opening file");
        return 0;
    }
    d.inputFileName = fileName;
    d.largestCellCount = 0;
    d.lastSensorSerial = 0;
    d.ClearVerticals();
    d.measurement.startTime = 0;
    d.measurement.endTime = 0;

    int count = 0;
    std::vector<MeasuredVertical> read;
    // Records are read until one is cut short; the verticals read before it stay.
    reader.forEach([&](const TarvoVerticalRecord& record) {
        const auto& id = record.identification;
        const auto n = static_cast<int32_t>(record.RecordCellCount());
        if (n > d.largestCellCount) d.largestCellCount = n;
        d.lastSensorSerial = record.geometry.sensorSerial;
        const TarvoProfile profile(d, record);

        MeasuredVertical v;
        v.time = id.time;
        if (count == 0) d.measurement.startTime = id.time;
        d.measurement.endTime = id.time;
        v.valid = id.valid;
        v.number = id.verticalNumber;
        v.position = id.position;
        v.depth = record.sensor.depth + d.config.immersion;
        v.heading = record.sensor.heading;
        // Exports index cells up to this count, so it never exceeds the cells actually held.
        v.goodCells = std::min<int16_t>(profile.GoodCellCount(1), static_cast<int16_t>(record.CellCount()));
        v.index = static_cast<int16_t>(count);
        const float mean = profile.VerticalMeanVelocity();
        v.meanVelocity = mean < -900.0f ? 0.0f : mean;
        v.relStdQ = profile.RelativeStdQ(v.meanVelocity);
        read.push_back(std::move(v));
        ++count;
    });
    // The header read last, also that of a record cut short.
    d.measurement.lastVerticalTime = reader.record().identification.time;
    d.AddVerticals(std::move(read));
    return count;
}

bool WriteTarvoRecord(std::ostream& file, long long offset, const TarvoVerticalRecord& record) {
    // The geometry as read: a fixed cell size in use never goes into the file. Then every cell as
    // it is in the file, also those left out of the cell list.
    std::vector<uint8_t> bytes =
        EncodeTarvoRecordHeader(record.identification, record.geometry, record.sensor, record.statistics);
    bytes.insert(bytes.end(), record.rawCells.begin(), record.rawCells.end());

    file.clear();
    file.seekp(static_cast<std::streamoff>(offset));
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    return static_cast<bool>(file);
}

bool WriteTarvoRecord(const std::string& fileName, long long offset, const TarvoVerticalRecord& record,
                      CDischarge& errors) {
    auto content = readFile(fileName);
    if (!content || offset < 0 || static_cast<unsigned long long>(offset) > content->size()) {
        errors.SetError(TarvoFileError::OpenFile, "Error opening file");
        return false;
    }
    std::stringstream buffer(std::move(*content), std::ios::in | std::ios::out | std::ios::binary);
    if (!WriteTarvoRecord(static_cast<std::ostream&>(buffer), offset, record)) {
        errors.SetError(TarvoFileError::OpenFile, "Error opening file");
        return false;
    }
    if (!writeFileAtomic(fileName, buffer.str())) {
        errors.SetError(TarvoFileError::CreateFile, "Error creating file " + fileName);
        return false;
    }
    return true;
}

} // namespace fm
