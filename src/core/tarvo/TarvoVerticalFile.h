#pragma once
// The records of a Tarvo vertical data file (Verticals.dat or RawVerticals.dat): reading them in
// order or by number, loading the measurement's vertical list, and writing one record back.
//
// A record is its header blocks (identification; cell geometry for record version 200 and above;
// sensor; statistics) followed by its cells. Records differ in length, so record k is found by
// passing the records before it; the reader remembers where each record it passed starts.
#include "core/model/CDischarge.h"
#include "core/model/TarvoConfiguration.h"
#include "core/model/TarvoVerticalBlocks.h"

#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

namespace fm {

// Reads the header blocks of the next record from the stream into `record` (in place: a record
// without a geometry block keeps the geometry held before, with the configured cell size and
// blanking) and sets the cell size and blanking in use (the fixed cell size when not 0). The number
// of bytes read, or -1 when the record is cut short. Cells are not read.
int ReadTarvoRecordHeader(std::istream& file, TarvoVerticalRecord& record, const TarvoConfiguration& config,
                          float fixedCellSize);
// Reads the cells of the record whose header was just read: `rawCells` and the cell list (NaN
// cells are left out of the list). False when the record is cut short.
bool ReadTarvoRecordCells(std::istream& file, TarvoVerticalRecord& record);

// Owns an open vertical data file and the position in it. Holds the record read last.
class TarvoVerticalReader {
public:
    // Opens the file; the cell size rule comes from the configuration and the fixed cell size.
    TarvoVerticalReader(const std::string& fileName, const TarvoConfiguration& config, float fixedCellSize);
    // The same with the measurement's configuration and settings.
    TarvoVerticalReader(const std::string& fileName, const CDischarge& measurement)
        : TarvoVerticalReader(fileName, measurement.config, measurement.settings.fixedCellSize) {}

    bool isOpen() const { return file_.is_open(); }

    // Reads the record after the one read last (the first one after opening) in place. Null when
    // there is no whole record: the end of the file, or a record cut short, whose header blocks
    // may then be partly in record().
    const TarvoVerticalRecord* next();
    // Reads record k (from 0). Null when the file has no whole record k.
    const TarvoVerticalRecord* read(int k);
    // Calls fn(record) for every whole record from the first, in file order, until the end or a
    // record cut short; the number of records passed to fn.
    template <class Fn> int forEach(Fn&& fn) {
        rewind();
        int count = 0;
        while (const TarvoVerticalRecord* r = next()) {
            fn(*r);
            ++count;
        }
        return count;
    }

    // The record read last (also one cut short) and where it starts in the file.
    const TarvoVerticalRecord& record() const { return record_; }
    long long recordOffset() const { return recordOffset_; }

private:
    void rewind();
    bool seek(long long offset, int index);

    std::ifstream file_;
    TarvoConfiguration config_;
    float fixedCellSize_ = 0;
    TarvoVerticalRecord record_;
    long long recordOffset_ = -1;
    int nextIndex_ = 0;               // number of the record at the file position
    std::vector<long long> starts_;   // start of every whole record passed, by number
    long long knownEnd_ = 0;          // end of the last whole record passed
};

// Reads the whole file into the measurement's vertical list (the mean velocity and the deviation
// of q of every record computed, the start and end times, the largest cell count and the last
// sensor serial set); the number of records read (invalid ones included), 0 with error 5 when the
// file cannot be opened.
int LoadTarvoVerticalList(CDischarge& measurement, const std::string& fileName);

// Writes the record at the offset: header blocks as held (a changed valid flag goes in), the cell
// geometry block only for version 200 and above, then the record's cells as they were read.
bool WriteTarvoRecord(std::ostream& file, long long offset, const TarvoVerticalRecord& record);
// The same on a file by name: the file is rewritten atomically. False with the measurement's error
// 5 when it cannot be read, 3 when it cannot be written.
bool WriteTarvoRecord(const std::string& fileName, long long offset, const TarvoVerticalRecord& record,
                      CDischarge& errors);

} // namespace fm
