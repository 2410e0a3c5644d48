/*
 * Tests ReportDocument, which stores each appended line as a paragraph. Each paragraph keeps the
 * alignment, indent, height, tab stops and colour that were set before the append. It also tests
 * ReportToRtf: its output is read back by the test RTF parser so that text, tabs, colours, indents
 * and font sizes can be compared. The parser is checked to reject malformed input, which makes its
 * acceptance of generated RTF meaningful.
 */
#include "core/export/ReportDocument.h"
#include "core/export/RtfWriter.h"

#include <gtest/gtest.h>

#include "RtfTestParser.h"

using namespace fm;

namespace {
// Formats change between appends so each paragraph carries a different mix. The first line is
// appended before setHeight, so it keeps the default height.
ReportDocument sample() {
    ReportDocument d;
    d.setAlignment(ReportAlignment::Center);
    d.setLeftIndent(8);
    d.appendLine(" ");
    d.setHeight(20);
    d.setAlignment(ReportAlignment::Left);
    d.setTabStops({120, 200});
    // Braces and the backslash are RTF control characters; they must be escaped for the text to
    // parse back unchanged.
    d.appendLine("Width(m)\t12.50\tBraces {x} \\ back");
    d.setHeight(15);
    d.setColor(ReportRed);
    d.appendLine("SNR Beam 1 (dB) \t5 \tFAIL \t10.00 \t100.00");
    d.setColor(ReportBlack);
    d.appendLine("Area(m\xb2)\t3.000");
    return d;
}
} // namespace

TEST(ReportDocument, LinesTakeTheFormatsCurrentWhenAppended) {
    ReportDocument d = sample();
    ASSERT_EQ(d.paragraphs().size(), 4u);
    const auto& p = d.paragraphs();
    EXPECT_EQ(p[0].alignment, ReportAlignment::Center);
    EXPECT_EQ(p[0].heightPx, ReportDefaultHeightPx);
    EXPECT_EQ(p[1].alignment, ReportAlignment::Left);
    EXPECT_EQ(p[1].tabStopsPt, (std::vector<int>{120, 200}));
    EXPECT_EQ(p[1].leftIndentPt, 8);
    EXPECT_EQ(p[2].color, ReportRed);
    EXPECT_EQ(p[3].color, ReportBlack);
    // Plain text separates paragraphs with CRLF, so the first paragraph " " is followed by "\r\n".
    EXPECT_EQ(ReportPlainText(d).substr(0, 5), " \r\nWi");

    // A large negative move clamps the indent at zero.
    d.moveLeftIndent(-800); // never left of the margin
    EXPECT_EQ(d.leftIndent(), 0);
    // The embedded line end splits the text, so the count goes from 4 to 6.
    d.appendLine("a\r\nb");  // a line end inside a text makes two paragraphs
    EXPECT_EQ(d.paragraphs().size(), 6u);
    d.clear();
    EXPECT_TRUE(d.paragraphs().empty());
}

TEST(ReportRtf, IsValidRtfThatKeepsTextTabsColoursAndHeights) {
    std::string rtf = ReportToRtf(sample());
    rtftest::Document doc = rtftest::parse(rtf);
    ASSERT_EQ(doc.paragraphs.size(), 4u);
    EXPECT_EQ(doc.paragraphs[0].align, 'c');
    // The 8 pt indent is 160 twips.
    EXPECT_EQ(doc.paragraphs[0].leftIndentTwips, 160);
    EXPECT_EQ(doc.paragraphs[1].text, "Width(m)\t12.50\tBraces {x} \\ back");
    EXPECT_EQ(doc.paragraphs[1].tabsTwips, (std::vector<int>{2400, 4000}));
    // RTF states font sizes in half points, so 15 pt is written as 30.
    EXPECT_EQ(doc.paragraphs[1].halfPoints, 30); // 20 px at 96 dpi = 15 pt
    EXPECT_EQ(doc.paragraphs[2].color.r, 255);
    EXPECT_EQ(doc.paragraphs[2].color.g, 0);
    EXPECT_EQ(doc.paragraphs[3].color.r, 0);
    EXPECT_EQ(doc.paragraphs[3].text, "Area(m\xb2)\t3.000"); // 8-bit text travels as \'b2
    EXPECT_NE(rtf.find("\\'b2"), std::string::npos);
}

TEST(ReportRtf, TheTestParserRefusesBrokenDocuments) {
    // Each input is broken in one way: an unclosed group, an extra closing brace, no group at all,
    // a raw unescaped 8-bit byte, or a non-hex escape.
    for (const char* bad : {"{\\rtf1 abc", "{\\rtf1 abc}}", "rtf1", "{\\rtf1 \xe9}", "{\\rtf1 \\'zz}"})
        EXPECT_THROW(rtftest::parse(bad), std::runtime_error) << bad;
    // Even an empty document must produce RTF that parses.
    EXPECT_NO_THROW(rtftest::parse(ReportToRtf(ReportDocument{})));
}
