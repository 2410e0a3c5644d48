// Tab layout of report lines, the report font's widths and the page a saved report declares.
#include <gtest/gtest.h>

#include "RtfTestParser.h"
#include "core/export/ReportLayout.h"
#include "core/export/RtfWriter.h"

using namespace fm;

namespace {

// Every character 6 points wide, whatever the size: positions are easy to read.
double sixEach(std::string_view text, double) { return 6.0 * static_cast<double>(text.size()); }

// The report font with the room kept for a wider fallback font.
double wider(std::string_view text, double size) { return ReportFontWidth(text, size) * ReportWidthSlack; }

ReportParagraph line(std::string text, std::vector<int> stops, int indent = 0, int heightPx = 20) {
    ReportParagraph p;
    p.text = std::move(text);
    p.tabStopsPt = std::move(stops);
    p.leftIndentPt = indent;
    p.heightPx = heightPx;
    return p;
}

std::vector<double> starts(const ReportParagraph& p) {
    std::vector<double> out;
    for (const auto& piece : LayoutReportLine(p, sixEach)) out.push_back(piece.x);
    return out;
}

} // namespace

TEST(ReportLayout, PiecesGoToTheNextStopRightOfTheTextThenToTheDefaultStops) {
    struct Case {
        const char* what;
        ReportParagraph p;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"one stop each", line("Units\tMetric\tPoint", {120, 200}), {0, 120, 200}},
        {"an empty piece takes a stop", line("Date\tx\t\tOp", {120, 200, 320, 400}), {0, 120, 200, 320}},
        // "Discharge measurement method:" is 29 x 6 = 174 pt: it runs past 120 and 160.
        {"a long piece skips stops", line("a\tDischarge measurement method:\tMID", {120, 160, 320}), {0, 120, 320}},
        {"indent", line("x\ty", {120}, 8), {8, 120}},
        // Past the last stop: every half inch.
        {"default stops", line("Time\t12:00\tz", {}), {0, 36, 72}},
        {"past the own stops", line("a\tb\tccccccccc\td", {100}), {0, 100, 108, 180}},
        {"no tab", line("Discharge Measurement Summary", {}), {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(starts(c.p), c.want) << c.what;
    EXPECT_DOUBLE_EQ(ReportLineExtent(line("Units\tMetric", {120}), sixEach), 120 + 36);
}

TEST(ReportLayout, ArialWidthsAndRtfSizes) {
    EXPECT_DOUBLE_EQ(ReportPointSize(20), 15.0);
    EXPECT_DOUBLE_EQ(ReportPointSize(11), 8.5);
    EXPECT_DOUBLE_EQ(ReportFontWidth("0123456789", 10), 55.6);
    EXPECT_DOUBLE_EQ(ReportFontWidth("Il", 10), 5.0);
    EXPECT_DOUBLE_EQ(ReportFontWidth("W", 1000), 944);
    EXPECT_DOUBLE_EQ(ReportFontWidth("\xb0", 10), 6.67) << "8-bit letters count wide";
    EXPECT_DOUBLE_EQ(ReportFontWidth("\t\r", 10), 0);
}

TEST(ReportLayout, ThePaperFitsTheWidestLine) {
    ReportDocument narrow;
    narrow.setHeight(20);
    narrow.appendLine("Discharge Measurement Summary");
    const ReportPaper portrait = ChooseReportPaper(narrow);
    EXPECT_FALSE(portrait.landscape);
    EXPECT_EQ(portrait.widthTwips, 11906);
    EXPECT_EQ(portrait.textWidthTwips(), 11906 - 2 * 1440);

    // The report header at w = 8: the last piece starts at 65 w = 520 pt, too wide for portrait.
    ReportDocument header = narrow;
    header.setTabStops({120, 200, 320, 400, 520});
    header.appendLine("Instrument\tZOX\tSerial Nr.\t100007\tSoftware version:\t1.23");
    const ReportPaper wide = ChooseReportPaper(header);
    EXPECT_TRUE(wide.landscape);
    EXPECT_EQ(wide.widthTwips, 16838);
    EXPECT_EQ(wide.heightTwips, 11906);
    EXPECT_GE(wide.textWidthTwips(), ReportDocumentExtent(header, wider) * 20);

    const ReportPaper letter = ChooseReportPaper(header, PaperSize::Letter);
    EXPECT_EQ(letter.widthTwips, 15840);
    EXPECT_EQ(letter.heightTwips, 12240);

    // A line wider than a landscape page widens the page to fit it.
    ReportDocument table = narrow;
    table.setTabStops({});
    table.appendLine(std::string(200, 'W'));
    const ReportPaper custom = ChooseReportPaper(table);
    const double extent = ReportDocumentExtent(table, wider);
    EXPECT_GT(custom.widthTwips, 16838);
    EXPECT_GE(custom.textWidthTwips(), extent * 20);
    EXPECT_LT(custom.textWidthTwips(), extent * 20 + 20);
}

TEST(ReportLayout, TheRtfDeclaresThePageAndASansSerifFamilyWithAnAlternative) {
    ReportDocument doc;
    doc.setHeight(20);
    doc.setTabStops({120, 200, 320, 400, 520});
    doc.appendLine("Instrument\tZOX\tSerial Nr.\t100007\tSoftware version:\t1.23");
    const std::string rtf = ReportToRtf(doc);
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial{\\*\\falt Liberation Sans};}}"), std::string::npos);
    const rtftest::Document parsed = rtftest::parse(rtf);
    EXPECT_EQ(parsed.font, "Arial");
    EXPECT_TRUE(parsed.landscape);
    EXPECT_EQ(parsed.paperWidth, 16838);
    EXPECT_EQ(parsed.paperHeight, 11906);
    EXPECT_EQ(parsed.marginLeft + parsed.marginRight, 1440);
    ASSERT_EQ(parsed.paragraphs.size(), 1u);
    EXPECT_EQ(parsed.paragraphs[0].tabsTwips, (std::vector<int>{2400, 4000, 6400, 8000, 10400}));
}

namespace {

ReportDocument table(std::vector<std::string> texts, std::vector<int> stops) {
    ReportDocument d;
    d.setTabStops(std::move(stops));
    for (auto& t : texts) d.appendLine(t);
    return d;
}

std::vector<int> stopsOf(const ReportDocument& d, size_t paragraph) { return d.paragraphs().at(paragraph).tabStopsPt; }

} // namespace

TEST(ReportLayout, ColumnsWidenWhereATextReachesItsNextStop) {
    // sixEach: a piece of n characters is 6n points, and a blank is kept after it.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<int> want;
    };
    const std::vector<int> stated{120, 200, 320};
    const Case cases[] = {
        {"everything fits", {"Units\tMetric\tPoint\t0.05", "Width\t19.46"}, stated},
        // 22 characters + blank = 138 pt: 18 past 120, moved by 3 units of 8; the later stops follow.
        {"long caption", {"Messverfahren Abfluss:\t3 Punkte\tQ\t1", "Units\tMetric\tPoint\t0.05"}, {144, 224, 344}},
        // The value at 120 reaches 120 + 14 x 6 + 6 = 210: the second stop moves by 16.
        {"long value", {"Units\tMetric\tPoint", "Discharge\t26.2558 +/- 0.2\tTemperature"}, {120, 216, 336}},
        // An empty piece needs its stop all the same: the date must end before 200.
        {"empty piece after a value", {"Date/Time\t08-05-2025 06:15\t\tOperator"}, {120, 224, 344}},
        {"nothing after the text", {"Overall\t2.6 % and a long remark\t"}, stated},
        {"a blank of room is enough", {"1234567890123456789\tx"}, stated},
        {"a point less is not", {"12345678901234567890\tx"}, {128, 208, 328}},
    };
    for (const Case& c : cases) {
        ReportDocument d = table(c.lines, stated);
        FitReportColumns(d, 8, sixEach);
        for (size_t i = 0; i < d.paragraphs().size(); ++i) EXPECT_EQ(stopsOf(d, i), c.want) << c.what << " line " << i;
        // Fitted once, the table fits: a second pass moves nothing.
        ReportDocument again = d;
        FitReportColumns(again, 8, sixEach);
        EXPECT_EQ(stopsOf(again, 0), c.want) << c.what;
        // And every piece of every line starts at its own column.
        for (const auto& p : d.paragraphs()) {
            const auto pieces = LayoutReportLine(p, sixEach);
            for (size_t k = 1; k < pieces.size() && k <= c.want.size(); ++k)
                if (!pieces[k].text.empty() || k + 1 < pieces.size()) {
                    EXPECT_EQ(pieces[k].x, c.want[k - 1]) << c.what << ": " << p.text;
                }
        }
    }
}

TEST(ReportLayout, EachTableOfADocumentWidensOnItsOwn) {
    ReportDocument d;
    d.setLeftIndent(8);
    d.setTabStops({120, 200});
    d.appendLine("Discharge measurement method:\tMID"); // 8 + 29 x 6 + 6 = 188
    d.appendLine(" ");
    d.setTabStops({160, 200});
    d.appendLine("Depth Calibration\t1013.9\tCalibration Time");
    d.setTabStops({});
    d.appendLine("Notes\twithout stops");
    FitReportColumns(d, 8, sixEach);
    EXPECT_EQ(stopsOf(d, 0), (std::vector<int>{192, 272}));
    EXPECT_EQ(stopsOf(d, 1), (std::vector<int>{192, 272})) << "a line of the same table";
    EXPECT_EQ(stopsOf(d, 2), (std::vector<int>{160, 208}));
    EXPECT_TRUE(stopsOf(d, 3).empty());
}
