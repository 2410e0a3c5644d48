#pragma once
// The framed records of a ZOX measurement file: sync byte, kind, 16-bit total length, body, and
// for point and sample records a CRC-16/ARC over everything before it. Records are handled as
// byte images so that fields the program does not interpret survive a rewrite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fm::zox {

inline constexpr uint8_t Sync = 0xA6;

enum RecordKind : uint8_t {
    KindHeader = 1,
    KindQualityCheck = 3,
    KindVerticalInfo = 4,
    KindCoefficient = 6,
    KindPoint = 16,
    KindSample = 17,
};

inline constexpr size_t FrameSize = 4;
inline constexpr size_t HeaderSize = 258;
inline constexpr size_t PointRecordSize = 70; // kinds 16 and 17
inline constexpr size_t QualityCheckSize = 82;
inline constexpr size_t VerticalInfoMaxSize = 108;
inline constexpr size_t CoefficientSize = 14;
inline constexpr size_t NoteSize = 50;

// Velocities of 10001 thousandths or more are the meter's marker of a bad reading.
inline constexpr int32_t BadVelocity = 10001;

// Point / sample record offsets (kinds 16 and 17 share the layout).
namespace point {
inline constexpr size_t Valid = 4, PointNr = 6, Vertical = 8, Carried10 = 10, Pressure = 12, Carried16 = 16,
                        PointDepth = 20, WaterDepth = 24, WaterLevel = 28, Position = 32, Vx = 36, Vy = 40,
                        Std = 44, Snr1 = 48, Snr2 = 50, Temperature = 52, Method = 54, Unused55 = 55,
                        Corr1 = 56, Corr2 = 57, Amp1 = 58, Amp2 = 59, StartTime = 60, EndTime = 64, Crc = 68;
}

// Vertical information record offsets.
namespace info {
inline constexpr size_t Vertical = 4, Note = 6, Carried56 = 56, Carried60 = 60, MinSnr = 62, MinCorrelation = 64,
                        MaxDischargePercent = 66, MaxFlowAngle = 68, MaxSinglePointDepth = 70, PointOffset = 74,
                        IceBottom = 76, SensorOffset = 78, SensorTopOffset = 80, IssueCount = 82, Issues = 84,
                        MaxStd = 94, IceThickness = 96, Guidance = 98, Carried100 = 100, SlushBottom = 102;
}

// CRC-16/ARC of the first `length` bytes stored little-endian right after them.
void SealRecord(uint8_t* record, size_t length);
// True when the CRC stored after the first `length` bytes matches them.
bool CrcMatches(const uint8_t* record, size_t length);

// Flow angle in degrees from the across and along components, 0 when both are 0.
double FlowAngleDegrees(double across, double along);

// A raw record as typed values: what the point grids (core/present) and the lines of the side file
// rawpointdata.tmp are both made from. Each value carries the printf format its line writes it in.
struct SideValue {
    enum class Type : uint8_t {
        Integer, // `integer` in `format` ("%3d")
        Number,  // `number` in `format` ("%4.1f")
        Time,    // `integer` instrument seconds, written "T%10ld"
        Length,  // `number` in metres (velocities in m/s), written "M" + `format`
        Note,    // the row's note, written in quotes
        Blank,   // an empty field
    };
    Type type = Type::Integer;
    const char* format = "";
    long integer = 0;
    double number = 0;
};

struct SideRow {
    RecordKind kind = KindPoint;
    std::vector<SideValue> values; // in the order of the line, the kind first
    std::string note;              // a vertical information record's note
};

// A value as the line writes it ("T 800000000", "M 0.600", " 25.4"; a note in quotes).
std::string SideField(const SideRow& row, const SideValue& value);
// The rawpointdata.tmp line of a row: its fields joined by ',', ended by "\r\n".
std::string SideLine(const SideRow& row);

// The rows of the raw records. Point rows take the velocities after the bad-reading rule and the
// point number as it is to be shown (negated for unused points).
SideRow PointRecordRow(const uint8_t* record, int pointNr, int32_t vx, int32_t vy);
SideRow SampleRecordRow(const uint8_t* record);
// `record` holds VerticalInfoMaxSize bytes (a shorter record zero-filled).
SideRow VerticalInfoRow(const uint8_t* record);
SideRow QualityCheckRow(const uint8_t* record);

// Their lines (SideLine of the row).
std::string PointRecordLine(const uint8_t* record, int pointNr, int32_t vx, int32_t vy);
std::string SampleRecordLine(const uint8_t* record);
std::string VerticalInfoLine(const uint8_t* record);
std::string QualityCheckLine(const uint8_t* record);

// Note of a vertical information record: up to the first zero or the end of its 50-byte field.
std::string VerticalInfoNote(const uint8_t* record);

} // namespace fm::zox
