/*
 * Builds the fixed head of a BIBER XML document by expanding a template made of CR LF-ended lines.
 * ExpandTemplate scans the text for "<#NAME/>" placeholders and asks a handler for each name.
 * BuildBiberHeader's handler takes BiberTagValue's text for the tag and passes it through
 * BiberValue, which swaps decimal points for commas when asked and then escapes the text with
 * BiberText. BiberTagValue reads only the fields it is given, except that it may rewrite the
 * method index those fields point to.
 */
#include "core/export/BiberHeader.h"

#include "core/model/MeasurementMethod.h"
#include "support/DateTime.h"
#include "support/Format.h"

namespace fm {

const std::string& BiberHeaderTemplate() {
    // The template is assembled once, on the first call, by a lambda that initializes a
    // function-local static; later calls return that same string.
    static const std::string text = [] {
        const char* lines[] = {
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>",
            "<!--Created: <#CREATION_DATE/> <#CREATION_TIME/>-->",
            "<BIBERMEASUREMENTS VERSION=\"1.0\">",
            " <DEVICES>",
            " <DEVICE IDENT=\"<#DEVICE_IDENT/>\" EXPDATE=\"\">",
            " <SENSOR NUMBER=\"<#SENSOR_NUMBER/>\" MANUFACTURER=\"BREVIK\" CALDATE=\"<#CALDATE/>\"/>",
            " </DEVICE>",
            " </DEVICES>",
            "<BIBERMEASUREMENT TSTAMP=\"<#START_TSTAMP/>\" CALCMETHOD=\"<#SECTION_METHOD/>\" "
            "REMARK=\"<#REMARK/>\" UNITS=\"<#UNITS/>\" ORIENTATION=\"<#ORIENTATION/>\" TEAM=\"<#TEAM/>\" "
            "BRIDGECORRECTION=\"<#BRIDGECORRECTION/>\" STATUS=\"UNCONFIRMED\" MEASMETHOD=\"<#MEASMETHOD/>\">",
            "<STATION>",
            " <NAME><#STATION_NAME/></NAME>",
            " <NUMBER><#STATION_NR/></NUMBER>",
            " <RIVER></RIVER>",
            " <PARAMETER>Q</PARAMETER>",
            " <RATINGCURVE VERSION=\"\" NUMBER=\"\" VALIDFROM=\"\"/>",
            "</STATION>",
            "",
            " ",
        };
        // Every entry gets CR LF, including the empty one and the one-blank one, so the text ends
        // with "\r\n \r\n".
        std::string t;
        for (const char* l : lines) {
            t += l;
            t += "\r\n";
        }
        return t;
    }();
    return text;
}

std::string ExpandTemplate(std::string_view text, const std::function<std::string(std::string_view)>& handler) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find("<#", pos);
        // When no further "<#" or no closing "/>" is found, the loop stops and the rest is
        // appended verbatim below, so an unterminated placeholder stays as plain text.
        if (open == std::string_view::npos) break;
        size_t close = text.find("/>", open + 2);
        if (close == std::string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        // The name is the text between "<#" and "/>": "<#UNITS/>" calls handler("UNITS"), and
        // "<#/>" calls it with an empty name.
        out += handler(text.substr(open + 2, close - open - 2));
        pos = close + 2;
    }
    out.append(text.substr(pos));
    return out;
}

std::string BiberText(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // The cast to unsigned keeps bytes of 0x80 and above out of the control-character test, so
        // 8-bit characters pass unchanged.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '<') out += '[';
        else if (c == '>') out += ']';
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') out += ' ';
        else out += ch;
    }
    return out;
}

std::string BiberValue(std::string_view value, bool decimalComma) {
    std::string v(value);
    // The swap touches every '.' of the value, text fields such as notes and names included, and
    // it runs before escaping: "1.5" becomes "1,5".
    if (decimalComma)
        for (char& c : v)
            if (c == '.') c = ',';
    return BiberText(v);
}

std::string BiberCalibrationDate(std::string_view t) {
    // For example "20190315" gives "2019-03-15 00:00"; the characters are not checked to be
    // digits.
    if (t.size() != 8) return "2000-01-01 00:00";
    std::string out;
    out.append(t.substr(0, 4)).append("-").append(t.substr(4, 2)).append("-").append(t.substr(6, 2));
    out += " 00:00";
    return out;
}

std::string BiberTagValue(std::string_view tag, const BiberHeaderFields& f) {
    // Whatever the tag, an index beyond the named methods is first set to Multipoint.
    if (f.measurementMethod && *f.measurementMethod > LastNamedMethod) *f.measurementMethod = Multipoint;
    // Tags are compared in turn and the first match wins; the method rewrite above happens on
    // every call, so it has already taken effect once the first tag has been expanded.
    if (tag == "CREATION_DATE") return FormatDateTime("yyyy-mm-dd", f.now);
    if (tag == "CREATION_TIME") return FormatDateTime("hh:nn", f.now);
    if (tag == "DEVICE_IDENT") return "ID" + f.serialNumber;
    if (tag == "SENSOR_NUMBER") return f.serialNumber;
    if (tag == "CALDATE") return BiberCalibrationDate(f.calibrationDate);
    if (tag == "START_TSTAMP") return FormatDateTime("yyyy-mm-dd hh:nn", f.startTime);
    if (tag == "SECTION_METHOD") return f.meanSection ? "MEANSECTION" : "MIDSECTION";
    if (tag == "REMARK")
        return strf("NOTE:%s FW:V%d BIBERFORMAT:%s", f.notes.c_str(), f.softwareVersion, f.biber7 ? "V7.x" : "V5.x");
    // Imperial takes precedence over metricCm.
    if (tag == "UNITS") return f.imperial ? "IMPERIAL" : (f.metricCm ? "METRIC_CM" : "METRIC");
    if (tag == "ORIENTATION") return f.startAtRightBank ? "RIGHTTOLEFT" : "LEFTTORIGHT";
    if (tag == "TEAM") return f.operatorName;
    if (tag == "BRIDGECORRECTION") return "0";
    if (tag == "MEASMETHOD")
        return strf("%d", MeasurementMethodBiberCode(f.measurementMethod ? *f.measurementMethod : 0));
    if (tag == "STATION_NAME") return f.stationName;
    if (tag == "STATION_NR") return f.stationNr;
    if (tag == "TSTAMP") return FormatDateTime("yyyy-mm-dd hh:nn", f.verticalTime);
    // An unknown tag puts visible text into the document instead of failing, so a misspelt
    // template tag shows up in the output.
    return "UNRECOGNIZED FIELD [" + std::string(tag) + "]";
}

std::string BuildBiberHeader(const BiberHeaderFields& f, bool decimalComma) {
    // The handler captures f by reference; this works because ExpandTemplate calls it only during
    // this call.
    return ExpandTemplate(BiberHeaderTemplate(),
                          [&](std::string_view tag) { return BiberValue(BiberTagValue(tag, f), decimalComma); });
}

} // namespace fm
