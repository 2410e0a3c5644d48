// The pieces of the Torvel reader that read texts: numbers, header lines, layout, units, dates and
// the line splitting of the file.
#include "core/torvel/TorvelDateTime.h"
#include "core/torvel/TorvelHeader.h"
#include "core/torvel/TorvelNumber.h"
#include "core/torvel/TorvelText.h"
#include "support/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fm;

// Each case pins one rule of TorvelNumber. A comma counts as the decimal point ("12,5 m" gives
// 12.5). Leading text is skipped up to the first number, so "Nr. 5" gives 5 and "m3 12" gives 3.
// No exponent is read ("1e5" gives 1). A text with no number, such as "abc", "-" or "", gives 0
// rather than failing. A date like "03.04.2021" also reads as 0, while "12." reads as 12.
TEST(TorvelNumber, ReadsTheLeadingNumberOfAText) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12,5 m", 12.5},      {"-", 0},          {"0", 0},           {"Nr. 5", 5},
        {"0.512 m^3/s", 0.512}, {"12 m^2", 12},   {"  3.25  ", 3.25}, {"-1.5 m", -1.5},
        {"+2", 2},             {"-,5", -0.5},     {"abc", 0},         {"", 0},
        {"03.04.2021", 0},     {"40 s", 40},      {"1234 cm", 1234},  {"12.", 12},
        {"5 - 6", 5},          {"m3 12", 3},      {"1e5", 1},         {"Station 12b", 12},
        // A leading decimal point belongs to the number, one that ends a word does not.
        {".8", 0.8},           {".456 m", 0.456}, {"-.5", -0.5},      {",75", 0.75},
        {"Nr.5", 5},           {"v .25 m/s", 0.25},
    };
    // The case's text is streamed into the failure message, so a failing entry of the table can be
    // told apart.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TorvelNumber(c.text), c.value) << c.text;
}

// TorvelScaled multiplies and rounds to the nearest integer. It saturates at INT32_MAX and maps
// NaN to 0. For example, 1e12 x 1000 = 1e15 lies far above the int32 range.
TEST(TorvelNumber, ScaledValuesRoundToTheNearestUnit) {
    EXPECT_EQ(TorvelScaled(TorvelNumber("1.005"), 1000), 1005); // 1004.99999... in binary
    EXPECT_EQ(TorvelScaled(TorvelNumber("2.3"), 100), 230);     // 229.99999...
    // -0.0125 x 1000 is -12.5, a tie; expecting -13 pins rounding away from zero, so truncation or
    // round-half-even would fail here.
    EXPECT_EQ(TorvelScaled(-0.0125, 1000), -13);
    EXPECT_EQ(TorvelScaled(1e12, 1000), INT32_MAX);
    EXPECT_EQ(TorvelScaled(std::nan(""), 1000), 0);
}

// A key ends at its colon, and a second pair starts only after a run of blanks followed by another
// key. So "Time: 12:30:00" stays one field, a trailing word with no colon adds an empty pair, a
// line without any colon becomes a value with an empty key, and "x" or a blank line adds nothing.
TEST(TorvelHeader, HeaderLinesGiveOneOrTwoFields) {
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, std::string>> fields;
    } cases[] = {
        {"Site: River  Gauge: 12", {{"Site", "River"}, {"Gauge", "12"}}},
        {"Site: River  Note", {{"Site", "River"}, {"", ""}}},
        // Blanks between the colon and the value are not the separator of a second pair.
        {"Width:   12.5 m", {{"Width", "12.5 m"}}},
        {"  Averaging mode: Fixed  Measuring time: 40 s ", {{"Averaging mode", "Fixed"}, {"Measuring time", "40 s"}}},
        {"No colon here", {{"", "No colon here"}}},
        {"Time: 12:30:00", {{"Time", "12:30:00"}}},
        {"x", {}},
        {"   ", {}},
    };
    // got is reused across all cases, and each comparison expects only the current line's fields,
    // so ParseTorvelHeaderLine must replace the vector's contents rather than append to them.
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& c : cases) {
        ParseTorvelHeaderLine(c.line, got);
        EXPECT_EQ(got, c.fields) << c.line;
    }
}

namespace {

// Builds fieldLines header lines: site, operator, one time/date line that parses into two fields,
// then "KeyN: N" lines numbered from 0 at line index 3. Field k (k >= 4) is therefore Key(k - 4).
std::vector<std::string> headerLines(int fieldLines, int emptyAt = -1) {
    std::vector<std::string> lines = {"Site name: Aa", "Operator: Bo", "12:30:00  03.04.2021"};
    for (int i = 0; static_cast<int>(lines.size()) < fieldLines; ++i)
        lines.push_back(static_cast<int>(lines.size()) == emptyAt ? "" : "Key" + std::to_string(i) + ": " + std::to_string(i));
    return lines;
}

} // namespace

TEST(TorvelHeader, EndsAtTheFirstEmptyLineFromLine25) {
    // Indexes 0 to 27 are header lines. Index 10 is blanked below, and index 28 is the empty line
    // that ends the header, so names, units and the rows sit at indexes 29, 30 and 31.
    auto lines = headerLines(28);
    lines[10] = "";           // too early to end the header
    lines.push_back("");      // line 29 ends it
    lines.push_back("Names");
    lines.push_back("Units");
    lines.push_back("row1");
    lines.push_back("row2");
    TorvelHeader h;
    int result = ParseTorvelHeader(lines, h);
    EXPECT_EQ(h.FieldCount(), 28); // 27 lines, the third giving two fields
    // Here the returned 30 is the index of the units line, and firstDataLine is the index of row1.
    EXPECT_EQ(result, 30);
    EXPECT_EQ(h.Key(2), "Time");
    EXPECT_EQ(h.Value(2), "12:30:00");
    EXPECT_EQ(h.Key(3), "Date");
    EXPECT_EQ(h.Value(3), "03.04.2021");
    EXPECT_EQ(h.columnNames, "Names");
    EXPECT_EQ(h.unitsLine, "Units");
    EXPECT_EQ(h.firstDataLine, 31u);
    EXPECT_FALSE(h.tooManyFields);
    EXPECT_EQ(h.Value(99), ""); // positions the file does not have read as empty
}

TEST(TorvelHeader, WithoutAnEmptyLineEndsAtTheSecondToLastLine) {
    // These are 26 lines with no empty one. The last one, index 25, becomes the column names,
    // there is no units line, and firstDataLine equals the line count, which leaves no data rows.
    auto lines = headerLines(26);
    TorvelHeader h;
    ParseTorvelHeader(lines, h);
    EXPECT_EQ(h.columnNames, lines[25]);
    EXPECT_EQ(h.unitsLine, "");
    EXPECT_EQ(h.firstDataLine, 26u);
}

TEST(TorvelHeader, StoresAtMost30Fields) {
    // 40 lines give 41 fields, because the time/date line gives two. Only the first 30 are kept,
    // so field 29 is Key25 by the Key(k - 4) numbering, and tooManyFields is set.
    auto lines = headerLines(40);
    lines.insert(lines.end(), {"", "Names", "Units", "row"});
    TorvelHeader h;
    ParseTorvelHeader(lines, h);
    EXPECT_EQ(h.FieldCount(), 30);
    EXPECT_TRUE(h.tooManyFields);
    EXPECT_EQ(h.Key(29), "Key25");

    // Exactly 30 is no error.
    auto exact = headerLines(29);
    exact.insert(exact.end(), {"", "Names", "Units", "row"});
    // h is reused from the first parse, so tooManyFields reading false shows that each parse
    // resets it; 29 lines give exactly 30 fields.
    ParseTorvelHeader(exact, h);
    EXPECT_EQ(h.FieldCount(), 30);
    EXPECT_FALSE(h.tooManyFields);
}

TEST(TorvelHeader, LayoutFromThePiecesOfTheLastLine) {
    // Builds a tab-separated line with the given number of non-empty pieces, "0" to "pieces - 1".
    auto row = [](int pieces) {
        std::string s;
        for (int i = 0; i < pieces; ++i) s += (i ? "\t" : "") + std::to_string(i);
        return s;
    };
    // The number of pieces in the deciding line picks the layout: 16 pieces is Short and 17 is
    // Long. An empty list of lines falls back to Short.
    EXPECT_EQ(DetermineTorvelLayout({"a", row(16)}), TorvelLayout::Short);
    EXPECT_EQ(DetermineTorvelLayout({"a", row(17)}), TorvelLayout::Long);
    // A last line shorter than 2 characters: the one before it decides; so do trailing blank lines.
    EXPECT_EQ(DetermineTorvelLayout({row(17), "x"}), TorvelLayout::Long);
    EXPECT_EQ(DetermineTorvelLayout({row(33), "", "  "}), TorvelLayout::Long);
    // Empty pieces do not count.
    EXPECT_EQ(DetermineTorvelLayout({"a", row(16) + "\t\t\t"}), TorvelLayout::Short);
    EXPECT_EQ(DetermineTorvelLayout({}), TorvelLayout::Short);
}

TEST(TorvelHeader, UnitsAndTheirFactors) {
    // TorvelUnitText returns the text after the number and its blank; a number alone, with or
    // without a trailing blank, has no unit.
    EXPECT_EQ(TorvelUnitText("12.5 m"), "m");
    EXPECT_EQ(TorvelUnitText("0"), "");
    EXPECT_EQ(TorvelUnitText("12.5"), "");
    EXPECT_EQ(TorvelUnitText("12.5 "), "");
    EXPECT_EQ(TorvelUnitText("3.2 m^3/s"), "m^3/s");

    // Each case sets the width, discharge, area and mean-velocity header values. It then expects a
    // factor to the base unit (m, m^3/s, m^2, m/s) and the unit text. A value with no unit text,
    // like "0.5" or "0", reports the base unit's text with factor 1.
    struct Case {
        bool longLayout;
        const char *width, *discharge, *area, *velocity;
        double lf, df, af, vf;
        const char *lu, *du, *au, *vu;
    } cases[] = {
        {false, "1234 cm", "512 lps", "8 m^2", "", 0.01, 0.001, 1, 1, "cm", "lps", "m^2", "m/s"},
        {true, "12500 mm", "0.512 m^3/s", "80000 cm^2", "49.3 cm/s", 0.001, 1, 0.0001, 0.01, "mm", "m^3/s", "cm^2", "cm/s"},
        {true, "12.5 m", "0.5", "8000000 mm^2", "493 mm/s", 1, 1, 1e-6, 0.001, "m", "m^3/s", "mm^2", "mm/s"},
        // Unknown units count as the base unit and keep their text.
        {true, "41 ft", "18 cfs", "0", "1.6 ft/s", 1, 1, 1, 1, "ft", "cfs", "m^2", "ft/s"},
    };
    for (const auto& c : cases) {
        TorvelLayout layout = c.longLayout ? TorvelLayout::Long : TorvelLayout::Short;
        const auto& f = TorvelFields(layout);
        TorvelHeader h;
        // 26 keys and values, so the field indexes TorvelFields gives for either layout can be
        // written without growing the vectors.
        h.keys.assign(26, "k");
        h.values.assign(26, "");
        h.values[static_cast<size_t>(f.width)] = c.width;
        h.values[static_cast<size_t>(f.discharge)] = c.discharge;
        h.values[static_cast<size_t>(f.area)] = c.area;
        // A negative index means the layout has no mean-velocity field; the short case then
        // expects m/s with factor 1.
        if (f.meanVelocity >= 0) h.values[static_cast<size_t>(f.meanVelocity)] = c.velocity;
        auto u = ReadTorvelUnits(h, layout);
        EXPECT_DOUBLE_EQ(u.length.factor, c.lf) << c.width;
        EXPECT_DOUBLE_EQ(u.discharge.factor, c.df) << c.discharge;
        EXPECT_DOUBLE_EQ(u.area.factor, c.af) << c.area;
        EXPECT_DOUBLE_EQ(u.velocity.factor, c.vf) << c.velocity;
        EXPECT_EQ(u.length.text, c.lu);
        EXPECT_EQ(u.discharge.text, c.du);
        EXPECT_EQ(u.area.text, c.au);
        EXPECT_EQ(u.velocity.text, c.vu);
    }
}

TEST(TorvelDateTime, DayOrMonthFirst) {
    // With MonthFirst, 03.04.2021 is March 4; with DayFirst it is April 3. A two-digit year such
    // as 21 reads as 2021.
    EXPECT_EQ(ParseTorvelDate("03.04.2021", TorvelDateOrder::MonthFirst), EncodeDateTime(2021, 3, 4));
    EXPECT_EQ(ParseTorvelDate("03.04.2021", TorvelDateOrder::DayFirst), EncodeDateTime(2021, 4, 3));
    EXPECT_EQ(ParseTorvelDate("3.4.21", TorvelDateOrder::DayFirst), EncodeDateTime(2021, 4, 3));
    // The rejected inputs are an impossible day (31 February), month 13, another separator, a
    // missing year, trailing text and a three-digit year.
    for (const char* bad : {"", "31.02.2021", "13.13.2021", "03/04/2021", "03.04", "03.04.2021x", "03.04.202"})
        EXPECT_FALSE(ParseTorvelDate(bad, TorvelDateOrder::DayFirst)) << bad;
    // Times are fractions of a day: 12:30:00 is 0.5 + 30/1440, about 0.52083. Seconds may be left
    // out, so 6:00 gives 0.25; 24:00:00 and minute 60 are out of range.
    EXPECT_DOUBLE_EQ(*ParseTorvelTimeOfDay("12:30:00"), 0.5 + 30.0 / 1440);
    EXPECT_DOUBLE_EQ(*ParseTorvelTimeOfDay("6:00"), 0.25);
    for (const char* bad : {"", "-", "24:00:00", "12:60", "12", "12:30:00:00", "1a:00"})
        EXPECT_FALSE(ParseTorvelTimeOfDay(bad)) << bad;
}

TEST(TorvelText, LinesEncodingsAndMarks) {
    // CRLF, LF and a lone CR each end one line. The leading three bytes set byteOrderMark and are
    // not part of the first line, and a final line end adds no empty line.
    auto t = SplitTorvelText("\xEF\xBB\xBF" "a\r\nb\nc\rd\r\n");
    EXPECT_TRUE(t.byteOrderMark);
    EXPECT_TRUE(t.utf8);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"a", "b", "c", "d"}));
    // Two line ends in a row keep the empty line between them, which matters because an empty line
    // ends the header.
    EXPECT_EQ(SplitTorvelText("a\r\n\r\nb").lines, (std::vector<std::string>{"a", "", "b"}));

    // An older export in the Windows code page keeps its bytes.
    auto latin = SplitTorvelText("Operator: J\xFCrgen\r\n");
    EXPECT_FALSE(latin.utf8);
    // With utf8 false, the 8-bit text comes back byte for byte, and the 16-bit text maps the byte
    // to the character of the same value.
    EXPECT_EQ(TorvelTextTo8Bit("J\xFCrgen", latin.utf8), "J\xFCrgen");
    EXPECT_EQ(TorvelTextTo16Bit("J\xFCrgen", latin.utf8), u"J\u00FCrgen");
    // UTF-8 texts become Windows-1252 bytes or 16-bit characters.
    EXPECT_EQ(TorvelTextTo8Bit("J\xC3\xBCrgen", true), "J\xFCrgen");
    EXPECT_EQ(TorvelTextTo16Bit("J\xC3\xBCrgen", true), u"J\u00FCrgen");
    // TorvelTextFrom8Bit with true is the reverse of the UTF-8-to-8-bit case: 8-bit text back to
    // UTF-8.
    EXPECT_EQ(TorvelTextFrom8Bit("J\xFCrgen", true), "J\xC3\xBCrgen");

    for (const char* bad : {"\xC3", "\xC3(", "\xE2\x82", "\xF8\x88\x80\x80\x80", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    EXPECT_TRUE(IsValidUtf8("m\xC2\xB3/s \xE2\x82\xAC \xF0\x9F\x8C\x8A"));
}
