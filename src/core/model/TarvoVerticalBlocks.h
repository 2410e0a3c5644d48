#pragma once
// The header blocks of one record of a Tarvo vertical data file (Verticals.dat / RawVerticals.dat),
// in file order: identification, cell geometry (record version 200 and above), sensor, statistics.
// Carried fields are kept so that a record written back is byte-identical.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fm {

struct TarvoIdentificationBlock {
    static constexpr size_t Size = 40;
    double time = 0;                     // 0: start of the vertical, days since 1899-12-30
    int32_t valid = 0;                   // 8: not 0 = use this vertical
    int16_t verticalNumber = 0;          // 12
    int16_t carried14 = 0;               // 14
    int16_t cellCount = 0;               // 16: cells that follow the header blocks
    int16_t version = 0;                 // 18: 200 and above: a geometry block follows
    float position = 0;                  // 20
    float carried24 = 0;                 // 24
    float carried28 = 0;                 // 28
    float instrumentMeanVelocity = 0;    // 32: the instrument's own mean velocity
    std::array<uint8_t, 4> carried36{};  // 36

    void decode(const uint8_t* p);
    void encode(uint8_t* p) const;
    bool hasGeometryBlock() const { return version >= 200; }
};

struct TarvoGeometryBlock {
    static constexpr size_t Size = 20;
    float cellSize = 0;           // 0: along the vertical
    float blanking = 0;           // 4
    float carried8 = 0;           // 8
    float carried12 = 0;          // 12
    int16_t sensorSerial = 0;     // 16
    int16_t carried18 = 0;        // 18

    void decode(const uint8_t* p);
    void encode(uint8_t* p) const;
};

struct TarvoSensorBlock {
    static constexpr size_t Size = 40;
    float battery = 0;                   // 0: volts
    float soundSpeed = 0;                // 4
    float heading = 0;                   // 8: degrees
    std::array<uint8_t, 8> carried12{};  // 12
    float pitch = 0;                     // 20: degrees
    float roll = 0;                      // 24: degrees
    float temperature = 0;               // 28: degrees C
    float depth = 0;                     // 32: measured below the transducers
    int16_t depthQuality = 0;            // 36
    std::array<uint8_t, 2> carried38{};  // 38

    void decode(const uint8_t* p);
    void encode(uint8_t* p) const;
};

struct TarvoStatisticsBlock {
    static constexpr size_t Size = 32;
    std::array<uint8_t, 8> carried0{};   // 0
    float stdMeanVelocity = 0;           // 8
    float stdRoll = 0;                   // 12
    float stdPitch = 0;                  // 16
    float stdHeading = 0;                // 20
    float stdDepth = 0;                  // 24
    std::array<uint8_t, 4> carried28{};  // 28

    void decode(const uint8_t* p);
    void encode(uint8_t* p) const;
};

// One cell of a record, 24 bytes: cell velocity, three along-beam velocities, three signal
// strengths and a carried value.
inline constexpr size_t TarvoCellSize = 24;

// One depth cell of a Tarvo record (TarvoCellSize bytes in the file).
struct TarvoCell {
    float velocity = 0;   // used by the JAU and BAREME exports only; NaN cells are refused
    float beam1 = 0;      // along-beam velocities
    float beam2 = 0;
    float beam3 = 0;
    int16_t signal1 = 0;  // echo amplitudes, counts
    int16_t signal2 = 0;
    int16_t signal3 = 0;
    int16_t carried = 0;

    static TarvoCell decode(const uint8_t* p);
    void encode(uint8_t* p) const;
};

// One record of a vertical data file as read: its header blocks as in the file, the cell size and
// blanking the computations use (configuration values for records without a geometry block, the
// fixed cell size when one is set), its cells exactly as in the file (`rawCells`, every cell, NaN
// ones included, so that the record can be written back unchanged) and the cell list, which
// leaves out the cells whose velocity is not a number.
struct TarvoVerticalRecord {
    TarvoIdentificationBlock identification;
    TarvoGeometryBlock geometry;
    TarvoSensorBlock sensor;
    TarvoStatisticsBlock statistics;
    float cellSize = 0;
    float blanking = 0;
    std::vector<uint8_t> rawCells;
    std::vector<TarvoCell> cells;

    // Adds a cell to the list; one whose velocity is not a number is refused (result false).
    bool AddCell(const TarvoCell& cell);
    int CellCount() const { return static_cast<int>(cells.size()); }
    const TarvoCell& Cell(int i) const { return cells.at(static_cast<size_t>(i)); }
    // Cells of the record by its identification block (a negative count means none).
    size_t RecordCellCount() const {
        return identification.cellCount > 0 ? static_cast<size_t>(identification.cellCount) : 0;
    }
};

} // namespace fm
