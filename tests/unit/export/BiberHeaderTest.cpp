/*
 * Checks the BIBER XML header: the layout of the fixed template, the tag values BuildBiberHeader
 * fills in from a BiberHeaderFields record, the fallbacks for unusable input, and that any text
 * still gives well-formed XML. The fields helper gives every test one baseline record, which tests
 * then change. The line helper picks a single CR LF-separated line out of a header so that
 * assertions can target it.
 */
#include "core/export/BiberHeader.h"

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "support/DateTime.h"

using namespace fm;

namespace {
// Takes the method by reference because the record stores a pointer to it and BuildBiberHeader
// writes back through that pointer, so the caller's variable must outlive the returned record.
BiberHeaderFields fields(int16_t& method) {
    BiberHeaderFields f;
    f.now = EncodeDateTime(2026, 1, 2, 3, 4, 5);
    f.serialNumber = "Z123";
    f.calibrationDate = "20190315";
    f.startTime = EncodeDateTime(2019, 3, 15, 14, 30, 59);
    f.notes = "pump 1.2 <left> & \"right\"";
    f.softwareVersion = 125;
    f.operatorName = "Ann";
    f.measurementMethod = &method;
    f.stationName = "Rhine";
    f.stationNr = "4711";
    return f;
}
std::string line(const std::string& header, int n) {
    size_t pos = 0;
    // Returns line n, counting from 1. Each pass skips past the next CR LF, so n = 1 starts at
    // offset 0 and the result runs up to the following CR LF.
    for (int i = 1; i < n; ++i) pos = header.find("\r\n", pos) + 2;
    return header.substr(pos, header.find("\r\n", pos) - pos);
}
} // namespace

TEST(BiberHeader, TemplateHasEighteenLinesEndingWithOneBlank) {
    const std::string& t = BiberHeaderTemplate();
    int lines = 0;
    // Counts CR LF pairs, stepping two bytes past each match so that no pair is counted twice.
    for (size_t p = t.find("\r\n"); p != std::string::npos; p = t.find("\r\n", p + 2)) ++lines;
    EXPECT_EQ(lines, 18);
    // The last two lines are an empty one and one holding a single space, which the tail check
    // below confirms byte for byte.
    EXPECT_EQ(line(t, 17), "");
    EXPECT_EQ(line(t, 18), " ");
    EXPECT_EQ(t.substr(t.size() - 5), "\r\n \r\n");
}

TEST(BiberHeader, TagValues) {
    int16_t method = 0;
    std::string h = BuildBiberHeader(fields(method), false);
    EXPECT_EQ(line(h, 1), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>");
    // Seconds are dropped: 03:04:05 is written as 03:04, just as the start time 14:30:59 becomes
    // 14:30 further down.
    EXPECT_EQ(line(h, 2), "<!--Created: 2026-01-02 03:04-->");
    EXPECT_EQ(line(h, 5), " <DEVICE IDENT=\"IDZ123\" EXPDATE=\"\">");
    // An eight-digit calibration date such as 20190315 becomes 2019-03-15, with midnight appended.
    EXPECT_EQ(line(h, 6), " <SENSOR NUMBER=\"Z123\" MANUFACTURER=\"BREVIK\" CALDATE=\"2019-03-15 00:00\"/>");
    // In the remark, angle brackets become square brackets while & and the double quote become
    // entities. The software version 125 reads V125, and without biber7 the format tag is V5.x.
    EXPECT_EQ(line(h, 9),
              "<BIBERMEASUREMENT TSTAMP=\"2019-03-15 14:30\" CALCMETHOD=\"MIDSECTION\" "
              "REMARK=\"NOTE:pump 1.2 [left] &amp; &quot;right&quot; FW:V125 BIBERFORMAT:V5.x\" UNITS=\"METRIC\" "
              "ORIENTATION=\"LEFTTORIGHT\" TEAM=\"Ann\" BRIDGECORRECTION=\"0\" STATUS=\"UNCONFIRMED\" MEASMETHOD=\"3\">");
    EXPECT_EQ(line(h, 11), " <NAME>Rhine</NAME>");
    EXPECT_EQ(line(h, 12), " <NUMBER>4711</NUMBER>");
}

TEST(BiberHeader, ChoicesAndFallbacks) {
    int16_t method = 17;
    BiberHeaderFields f = fields(method);
    // A calibration date that is not eight digits falls back to 2000-01-01 00:00, as the
    // seven-digit string checked at the end also does.
    f.calibrationDate = "15.03.2019";
    f.meanSection = true;
    f.biber7 = true;
    f.metricCm = true;
    f.startAtRightBank = true;
    std::string h = BuildBiberHeader(f, true);
    EXPECT_EQ(method, 10); // an index beyond the named methods becomes Multipoint in the measurement
    EXPECT_NE(h.find("MEASMETHOD=\"1\""), std::string::npos);
    EXPECT_NE(h.find("CALDATE=\"2000-01-01 00:00\""), std::string::npos);
    EXPECT_NE(h.find("CALCMETHOD=\"MEANSECTION\""), std::string::npos);
    EXPECT_NE(h.find("UNITS=\"METRIC_CM\""), std::string::npos);
    EXPECT_NE(h.find("ORIENTATION=\"RIGHTTOLEFT\""), std::string::npos);
    // The decimal comma reaches tag values, not the template's own text.
    EXPECT_NE(h.find("NOTE:pump 1,2 [left]"), std::string::npos);
    EXPECT_NE(h.find("BIBERFORMAT:V7,x"), std::string::npos);
    // Even with the decimal comma, the XML declaration keeps version 1.0.
    EXPECT_EQ(line(h, 1), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>");
    // imperial wins over metricCm, which is still set at this point.
    f.imperial = true;
    EXPECT_NE(BuildBiberHeader(f, false).find("UNITS=\"IMPERIAL\""), std::string::npos);

    EXPECT_EQ(BiberTagValue("NO_SUCH", f), "UNRECOGNIZED FIELD [NO_SUCH]");
    // Only a complete <#name/> tag is replaced through the callback; the unterminated <#Y stays as
    // plain text.
    EXPECT_EQ(ExpandTemplate("a<#X/>b<#Y", [](std::string_view t) { return "[" + std::string(t) + "]"; }), "a[X]b<#Y");
    EXPECT_EQ(BiberCalibrationDate("2019031"), "2000-01-01 00:00");
}

TEST(BiberHeader, AnyTextKeepsTheDocumentWellFormed) {
    int16_t method = 0;
    BiberHeaderFields f = fields(method);
    // The notes mix markup characters, control bytes, Latin-1 letters and a byte 0x80. The closing
    // elements appended below complete the document so that the XML check sees a whole file.
    f.notes = "a&b \"q\" <x> \x01\x1f \xe9t\xe9 \x80";
    f.stationName = "M&M <\"river\">";
    f.operatorName = "O'Neil";
    std::string doc = BuildBiberHeader(f, false) +
                      "\r\n<VERTICALS>\r\n</VERTICALS>\r\n<RESULTS></RESULTS></BIBERMEASUREMENT></BIBERMEASUREMENTS>\r\n";
    EXPECT_WELL_FORMED_XML(doc);
}
