#pragma once
// The point-velocity measurement (ZOX files, and Torvel files converted to the ZOX layout): the
// file's header record kept byte for byte, 100 vertical slots indexed by vertical number with up to
// 10 points each, and the result records.
#include "core/model/ByteOrder.h"
#include "core/model/DischargeResult.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fm {

// Header record of a ZOX file (kind 1, 258 bytes). Kept whole: bytes without a named field are
// written back exactly as read. Texts are 8-bit, zero-terminated when shorter than the field.
struct PointHeader {
    static constexpr size_t Size = 258;
    std::array<uint8_t, Size> bytes{};

    // Field offsets.
    enum Offset : size_t {
        OffSync = 0,                 // uint8 0xA6
        OffKind = 1,                 // uint8 1
        OffLength = 2,               // uint16 258
        OffFirmwareVersion = 4,      // uint16: x0.001 above 1000, else x0.01
        OffProcessingMark = 6,       // uint8: 2 once the discharge has been computed
        OffUnits = 7,                // uint8: 2 imperial, otherwise metric
        OffInstrumentId = 12,        // text up to the station number
        OffStationNumber = 51,       // text, 20
        OffMeasurementNumber = 71,   // text, 9
        OffNotes = 80,               // text, 50
        OffOperator = 130,           // text, 20
        OffCalibrationDate = 150,    // text, 10
        OffMeasuringTime = 160,      // int16, seconds per point
        OffDepthSensor = 164,        // int16: below 1 = off
        OffMeasurementMethod = 166,  // int16 MeasurementMethod
        OffIceCoefficient = 168,     // uint16, x1000
        OffSurfaceCoefficient = 170, // uint16, x1000
        OffSectionMethod = 172,      // int16: 0 mid-section, else mean-section
        OffSpacing = 176,            // int32, thousandths
        OffDepthCalibration = 184,   // int32, value x10
        OffDepthCalibrationTime = 188, // uint32 time stamp
        OffCarried196 = 196,         // int32, thousandths, carried
        OffFirstEdgePosition = 200,  // int32, thousandths
        OffFirstEdgeDepth = 204,     // int32, thousandths
        OffFirstEdgeFactor = 208,    // int32, x1000
        OffLastEdgePosition = 212,   // int32, thousandths
        OffLastEdgeDepth = 216,      // int32, thousandths
        OffLastEdgeFactor = 220,     // int32, x1000
        OffWaterLevelStart = 224,    // int32, thousandths
        OffWaterLevelEnd = 228,      // int32, thousandths
        OffStartEdge = 232,          // int16: 0 left bank, else right bank
        OffCarriedSetting234 = 234,  // uint16: becomes the configuration's offset-76 setting
        OffRatedDischarge = 238,     // int32, thousandths
        OffEstimatedWidth = 242,     // int32, thousandths
        OffQuality = 246,            // int16: 1 Excellent, 2 Good, 3 Fair, 4 Poor, else UNKNOWN
        OffCrc = 256,                // uint16 CRC-16 over bytes 0..255
    };
    // Text field lengths.
    static constexpr size_t InstrumentIdLength = OffStationNumber - OffInstrumentId;
    static constexpr size_t StationNumberLength = 20;
    static constexpr size_t MeasurementNumberLength = 9;
    static constexpr size_t NotesLength = 50;
    static constexpr size_t OperatorLength = 20;
    static constexpr size_t CalibrationDateLength = 10;

    template <typename T>
    T get(size_t offset) const { return le::get<T>(bytes.data() + offset); }
    template <typename T>
    void set(size_t offset, T value) { le::put<T>(bytes.data() + offset, value); }

    // Text of a field up to its first zero byte or the end of the field.
    std::string text(size_t offset, size_t length) const;
    // Stores at most `length` bytes; a shorter text is ended with zeros up to the end of the field.
    void setText(size_t offset, size_t length, const std::string& value);

    uint16_t firmwareVersion() const { return get<uint16_t>(OffFirmwareVersion); }
    uint8_t processingMark() const { return bytes[OffProcessingMark]; }
    uint8_t units() const { return bytes[OffUnits]; }
    std::string instrumentId() const { return text(OffInstrumentId, InstrumentIdLength); }
    std::string stationNumber() const { return text(OffStationNumber, StationNumberLength); }
    std::string measurementNumber() const { return text(OffMeasurementNumber, MeasurementNumberLength); }
    std::string notes() const { return text(OffNotes, NotesLength); }
    std::string operatorName() const { return text(OffOperator, OperatorLength); }
    std::string calibrationDate() const { return text(OffCalibrationDate, CalibrationDateLength); }
    int16_t measuringTime() const { return get<int16_t>(OffMeasuringTime); }
    int16_t depthSensor() const { return get<int16_t>(OffDepthSensor); }
    int16_t measurementMethod() const { return get<int16_t>(OffMeasurementMethod); }
    uint16_t iceCoefficient() const { return get<uint16_t>(OffIceCoefficient); }
    uint16_t surfaceCoefficient() const { return get<uint16_t>(OffSurfaceCoefficient); }
    int16_t sectionMethod() const { return get<int16_t>(OffSectionMethod); }
    int32_t spacing() const { return get<int32_t>(OffSpacing); }
    int32_t depthCalibration() const { return get<int32_t>(OffDepthCalibration); }
    uint32_t depthCalibrationTime() const { return get<uint32_t>(OffDepthCalibrationTime); }
    int32_t carried196() const { return get<int32_t>(OffCarried196); }
    int32_t firstEdgePosition() const { return get<int32_t>(OffFirstEdgePosition); }
    int32_t firstEdgeDepth() const { return get<int32_t>(OffFirstEdgeDepth); }
    int32_t firstEdgeFactor() const { return get<int32_t>(OffFirstEdgeFactor); }
    int32_t lastEdgePosition() const { return get<int32_t>(OffLastEdgePosition); }
    int32_t lastEdgeDepth() const { return get<int32_t>(OffLastEdgeDepth); }
    int32_t lastEdgeFactor() const { return get<int32_t>(OffLastEdgeFactor); }
    int32_t waterLevelStart() const { return get<int32_t>(OffWaterLevelStart); }
    int32_t waterLevelEnd() const { return get<int32_t>(OffWaterLevelEnd); }
    int16_t startEdge() const { return get<int16_t>(OffStartEdge); }
    uint16_t carriedSetting234() const { return get<uint16_t>(OffCarriedSetting234); }
    int32_t ratedDischarge() const { return get<int32_t>(OffRatedDischarge); }
    int32_t estimatedWidth() const { return get<int32_t>(OffEstimatedWidth); }
    int16_t quality() const { return get<int16_t>(OffQuality); }
    uint16_t crc() const { return get<uint16_t>(OffCrc); }
};

// One point of a vertical. Values marked thousandths hold 1000 x the value in the measurement's
// unit. The comments give the offset of the field in the 70-byte point record of a ZOX file.
struct PointReading {
    int16_t valid = 0;          // 4: 1 = the point is used
    int16_t pointNumber = 0;    // 6
    int16_t verticalNumber = 0; // 8
    int16_t carried10 = 0;      // 10: only carried
    int32_t pressure = 0;       // 12: 0.0001 mbar
    int32_t carried16 = 0;      // 16: only carried
    int32_t verticalDepth = 0;  // 24: water depth at the vertical, thousandths
    int32_t gaugeReading = 0;   // 28: thousandths
    int32_t position = 0;       // 32: thousandths
    int32_t vy = 0;             // 40: across the main flow, thousandths
    int16_t snr1 = 0;           // 48: 0.1 dB
    int16_t snr2 = 0;           // 50: 0.1 dB
    int16_t temperature = 0;    // 52: 0.01 degrees C
    uint8_t correlation1 = 0;   // 56: percent
    uint8_t correlation2 = 0;   // 57
    uint8_t amplitude1 = 0;     // 58: counts
    uint8_t amplitude2 = 0;     // 59
    uint32_t startTime = 0;     // 60: time stamp
    uint32_t endTime = 0;       // 64: time stamp
    int32_t pointDepth = 0;     // 20: sensor below the surface, thousandths
    int32_t vx = 0;             // 36: main flow direction, thousandths
    int32_t stdVelocity = 0;    // 44: thousandths
};

// One vertical slot of a point measurement.
struct PointVertical {
    static constexpr int MaxPoints = 10;
    static constexpr size_t MaxInfoRecord = 108;

    int32_t state = 2;           // 2 empty (initial), 1 valid, 0 excluded
    uint32_t firstTime = 0;      // smallest start time of its points
    uint32_t lastTime = 0;       // largest end time of its points
    int16_t number = 0;          // vertical number
    uint8_t method = 0;          // MeasurementMethod
    int16_t pointCount = 0;      // 0..10
    std::array<PointReading, MaxPoints> points{};
    float position = -1;
    float meanVelocity = 0;
    float depth = 0;
    float gauge = 0;             // water level at the vertical
    float segmentWidth = 0;
    float leftNeighbour = 0;
    float rightNeighbour = 0;
    float q = 0;
    float stdQ = 0;
    float edgeDischarge = 0;     // the computation sets -999 where it does not apply
    float area = 0;
    float iceThickness = 0;
    float iceBottomDepth = 0;
    float slushBottomDepth = 0;
    // The vertical's information record (kind 4) as read, and how many of its bytes are used.
    std::array<uint8_t, MaxInfoRecord> infoRecord{};
    uint16_t infoRecordLength = 0;
    float bottomCoefficient = 0; // 0 is replaced by the default bottom coefficient after loading
    int16_t edited = 0;          // set by the edit dialog: the writer then takes position, depth and
                                 // gauge from this slot instead of from the points
};

struct PointMeasurement {
    static constexpr int Slots = 100; // indexed by vertical number; slot 0 is never used

    PointHeader header;
    std::array<PointVertical, Slots> verticals{};
    DischargeResult result;
    UncertaintyResult uncertainty;
    std::array<int32_t, Slots> savedStates{}; // copy of each slot's state for the edit dialog
    // Raw quality-check, vertical-information and sample records of the file this measurement was
    // decoded from, in file order; the ZOX writer puts them back into a rewritten file.
    std::string rawRecords;

    // Every slot zeroed except state 2, no points, position -1. Header and results are not touched.
    void InitialiseSlots();
};

} // namespace fm
