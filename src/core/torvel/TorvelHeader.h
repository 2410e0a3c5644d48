#pragma once
// The header of a Torvel TSV file: key/value fields read by position, the layout (short or long)
// and the units of its totals.
#include <string>
#include <string_view>
#include <vector>

namespace fm {

enum class TorvelLayout { Short = 1, Long = 2 };

constexpr int kTorvelMaxHeaderFields = 30;

struct TorvelHeader {
    std::vector<std::string> keys;   // in the order found, at most kTorvelMaxHeaderFields
    std::vector<std::string> values;
    bool tooManyFields = false;      // a field beyond the limit was met (and not stored)
    std::string columnNames;         // the two lines after the header, written back unchanged
    std::string unitsLine;
    size_t firstDataLine = 0;        // index of the first data row in the file's lines

    int FieldCount() const { return static_cast<int>(keys.size()); }
    // Empty text for a position the file did not have.
    const std::string& Key(int i) const;
    const std::string& Value(int i) const;
};

// Positions of the fields the program reads; -1 = the layout has no such field.
struct TorvelFieldPositions {
    int site, operatorName, time, date, stage, instrument, softwareVersion, serialNumber,
        firmwareVersion, measuringTime, sectionMethod, startEdge, stations, width, discharge, area,
        meanDepth, meanVelocity;
};
const TorvelFieldPositions& TorvelFields(TorvelLayout layout);

// Short when the last line (the second-to-last when the last is shorter than 2 characters; blank
// lines at the end are passed over) splits at tabs into 16 pieces or fewer, else long.
TorvelLayout DetermineTorvelLayout(const std::vector<std::string>& lines);

// Parses the header lines into fields and finds the column-name and units lines and the first data
// row. Returns the number of fields + 2.
int ParseTorvelHeader(const std::vector<std::string>& lines, TorvelHeader& header);

// One header line -> its field(s): "Key: value", "Key: value  Key2: value2", the second field
// empty when the text after the two blanks holds no ':'.
void ParseTorvelHeaderLine(std::string_view line, std::vector<std::pair<std::string, std::string>>& fields);

struct TorvelUnit {
    double factor = 1; // value in the file * factor = value in m, m^3/s, m/s or m^2
    std::string text;  // the unit as the file writes it
};

struct TorvelFileUnits {
    TorvelUnit length{1, "m"};
    TorvelUnit discharge{1, "m^3/s"};
    TorvelUnit velocity{1, "m/s"};
    TorvelUnit area{1, "m^2"};
};

// The unit part of a header value: what follows its first blank, trimmed; empty when there is no
// blank before the last character, or when the value is "0".
std::string TorvelUnitText(std::string_view value);

// Units from the width, discharge, area and (long layout) mean-velocity fields.
TorvelFileUnits ReadTorvelUnits(const TorvelHeader& header, TorvelLayout layout);

} // namespace fm
