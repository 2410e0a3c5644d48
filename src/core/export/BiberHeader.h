#pragma once
// The fixed head of a BIBER XML document: an 18-line template whose <#TAG/> placeholders a tag
// handler fills, and the value rules every tag value passes through.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fm {

// The template text, lines joined and ended by CR LF (the last line is one blank).
const std::string& BiberHeaderTemplate();

// Replaces every "<#NAME/>" of the template with handler(NAME). Text outside placeholders is
// copied unchanged; an unterminated "<#" is copied as it stands.
std::string ExpandTemplate(std::string_view text, const std::function<std::string(std::string_view)>& handler);

// A value on its way into the document: '.' -> ',' with the decimal comma, '<' -> '[' and
// '>' -> ']'; then '&' and '"' are written as &amp; and &quot; and control characters that XML
// does not allow become blanks, so that any site name or note keeps the document well-formed.
std::string BiberValue(std::string_view value, bool decimalComma);
// The same for texts of the body (no decimal comma here: the body gets its own pass).
std::string BiberText(std::string_view value);

// "2019-03-15 00:00" from a calibration date text "20190315"; any other length gives
// "2000-01-01 00:00".
std::string BiberCalibrationDate(std::string_view text);

// Everything the tags need, already as texts where the model holds texts.
struct BiberHeaderFields {
    double now = 0;                // date-time of the export
    std::string serialNumber;
    std::string calibrationDate;   // text of the configuration block
    double startTime = 0;          // date-time
    bool meanSection = false;
    std::string notes;             // the main window's notes text
    int softwareVersion = 0;       // integer of the configuration block
    bool biber7 = false;
    bool imperial = false;         // calculation settings select imperial units
    bool metricCm = false;         // "Metric, Stage in centimeters"
    bool startAtRightBank = false;
    std::string operatorName;
    int16_t* measurementMethod = nullptr; // the measurement's own index: above 13 it becomes 10
    std::string stationName;
    std::string stationNr;
    double verticalTime = 0;       // time of the vertical header held last
};

// The value of one tag (before BiberValue): "UNRECOGNIZED FIELD [" + tag + "]" for unknown tags.
std::string BiberTagValue(std::string_view tag, const BiberHeaderFields& f);

// The header block: the template with every tag filled and passed through BiberValue.
std::string BuildBiberHeader(const BiberHeaderFields& f, bool decimalComma);

} // namespace fm
