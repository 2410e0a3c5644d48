// The summary print's geometry and the page area of the report pages, in printer dots.
#include <gtest/gtest.h>

#include "core/print/PrintLayout.h"

using namespace fm;

TEST(SummaryPrint, TwelveLinesOnA4At600DpiLeaveTheChartsAQuarterOfTheRestEach) {
    // A4 at 600 dpi; a 12 pt line is about 113 dots high there.
    const int width = 4960, height = 7016, line = 113;
    const SummaryPrintLayout l = LayoutSummaryPrint(width, height, line, 12);
    EXPECT_EQ(l.x, 248);
    ASSERT_EQ(l.lineTops.size(), 12u);
    EXPECT_EQ(l.lineTops.front(), 350);
    for (size_t i = 1; i < l.lineTops.size(); ++i) EXPECT_EQ(l.lineTops[i] - l.lineTops[i - 1], line);
    const int belowText = l.lineTops.back() + line;
    EXPECT_EQ(l.charts[0].top - belowText, 350) << "5 % of the page height below the last line";
    const int h = (height - l.charts[0].top) / 4;
    int y = l.charts[0].top;
    for (const PrintRect& r : l.charts) {
        EXPECT_EQ(r, (PrintRect{248, y, 4712, y + h}));
        y += h;
    }
    EXPECT_EQ(l.endY, y);
    EXPECT_LE(l.endY, height);
}

TEST(SummaryPrint, NoLinesAndOddSizesCutTowardZero) {
    const SummaryPrintLayout l = LayoutSummaryPrint(999, 1001, 20, 0);
    EXPECT_TRUE(l.lineTops.empty());
    EXPECT_EQ(l.x, 49);
    // y = trunc(0.05 x 1001) = 50, then trunc(50.05 + 50) = 100; h = 901 / 4 = 225.
    EXPECT_EQ(l.charts[0], (PrintRect{49, 100, 949, 325}));
    EXPECT_EQ(l.charts[2].bottom, 775);
}

TEST(SummaryPrint, LinesOfBothMemosWithoutEmptyOnes) {
    EXPECT_EQ(SummaryPrintLines("Site\r\n\r\nWidth 12.5\r\n", "\nQ 3.2\r\rEnd"),
              (std::vector<std::string>{"Site", "Width 12.5", "Q 3.2", "End"}));
    EXPECT_TRUE(SummaryPrintLines("", "\r\n").empty());
}

TEST(PageArea, MarginsFromThePaperEdgeOnEveryPrinter) {
    struct Case {
        const char* printer;
        PrinterGeometry g;
        PrintRect want;
    };
    const Case cases[] = {
        // A PDF writer: the page is the paper, no offsets.
        {"pdf 300 dpi A4", {300, 300, 0, 0, 2480, 3508}, {60, 150, 2420, 3358}},
        // A laser printer with a 1/6" unprintable rim.
        {"laser 600 dpi", {600, 600, 100, 100, 4760, 6816}, {20, 200, 4740, 6616}},
        // Different resolutions across and down.
        {"inkjet 600x1200", {600, 1200, 50, 60, 4860, 13800}, {70, 540, 4790, 13260}},
        // Products cut toward zero: 203 x 0.2 = 40.6, 203 x 0.5 = 101.5.
        {"label 203 dpi", {203, 203, 0, 0, 812, 1218}, {40, 101, 772, 1117}},
        // A rim wider than the margin: the area starts where the printer can print.
        {"wide rim", {600, 600, 150, 150, 4660, 6716}, {0, 150, 4660, 6566}},
    };
    for (const Case& c : cases) {
        const PrintRect r = PageAreaFromMargins(c.g, ReportPageMargins);
        EXPECT_EQ(r, c.want) << c.printer << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}
