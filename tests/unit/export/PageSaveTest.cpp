/*
 * Tests how a report page is saved. SaveReportPage chooses the content from the last extension, in
 * either case. A .TSV or .csv file gets the header lines and then the page lines, each ending in
 * CRLF. An .rtf file gets only the page as RTF. Any other name yields an empty file, but the call
 * still succeeds. The file also checks the proposed names for each page kind, the three numbered
 * graphics paths and the messages shown after a save.
 */
#include "core/export/PageSave.h"

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "RtfTestParser.h"

using namespace fm;

namespace {
// Builds a document that has one 100 pt tab stop and one paragraph per given line.
ReportDocument doc(std::initializer_list<const char*> lines) {
    ReportDocument d;
    d.setTabStops({100});
    for (const char* l : lines) d.appendLine(l);
    return d;
}
} // namespace

TEST(PageSave, ContentFollowsTheExtension) {
    exporttest::TempFolder t;
    ReportDocument header = doc({"Rhine", "Station Nr.\t4711", "Date/Time\tx", "Instrument\tZOX", " "});
    ReportDocument page = doc({"Vertical\tDepth", "1\t0.50"});

    ASSERT_TRUE(SaveReportPage(t.file("Rhine_Summary.TSV"), page, header));
    EXPECT_EQ(exporttest::readAll(t.file("Rhine_Summary.TSV")),
              "Rhine\r\nStation Nr.\t4711\r\nDate/Time\tx\r\nInstrument\tZOX\r\n \r\nVertical\tDepth\r\n1\t0.50\r\n");
    ASSERT_TRUE(SaveReportPage(t.file("a.b.csv"), page, header));
    // rfind at position 0 is a prefix test: the name shows that only the last dot decides the
    // extension and that lowercase "csv" counts.
    EXPECT_EQ(exporttest::readAll(t.file("a.b.csv")).rfind("Rhine\r\n", 0), 0u);

    ASSERT_TRUE(SaveReportPage(t.file("Rhine_Summary.rtf"), page, header));
    auto rtf = rtftest::parse(exporttest::readAll(t.file("Rhine_Summary.rtf")));
    // The header's five lines are absent, so the two paragraphs are the page's own.
    ASSERT_EQ(rtf.paragraphs.size(), 2u); // only the page: it carries its own header
    EXPECT_EQ(rtf.paragraphs[1].text, "1\t0.50");
    // 100 pt becomes 2000 twips, at 20 twips per point.
    EXPECT_EQ(rtf.paragraphs[1].tabsTwips, std::vector<int>{2000});

    // Names without an extension, with .txt, or with .rtf not as the final suffix all succeed but
    // write an empty file.
    for (const char* name : {"Rhine.txt", "Rhine", "Rhine.rtf.bak"}) {
        ASSERT_TRUE(SaveReportPage(t.file(name), page, header)) << name;
        EXPECT_TRUE(std::filesystem::exists(t.file(name))) << name;
        EXPECT_EQ(std::filesystem::file_size(t.file(name)), 0u) << name;
    }
    std::string error;
    // A folder that does not exist makes the save fail and fills the error text.
    EXPECT_FALSE(SaveReportPage(t.file("no/such/folder/x.TSV"), page, header, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(SavedReportMessage("/out/Rhine_Summary.TSV"), "Saved Report to :\r\n/out/Rhine_Summary.TSV");
}

TEST(PageSave, ProposedNames) {
    EXPECT_EQ(ProposedPageName("Rhine", ReportPage::PointData), "Rhine_Points");
    EXPECT_EQ(ProposedPageName("Rhine", ReportPage::RawPointData), "Rhine_Timeseries");
    EXPECT_EQ(ProposedPageName("Rhine", ReportPage::Summary), "Rhine_Summary");
    EXPECT_EQ(ProposedPageName("Rhine", ReportPage::Verticals), "Rhine_Verticals");
    EXPECT_EQ(ProposedPageName("Rhine", ReportPage::QualityCheck), "Rhine_QC");
    EXPECT_EQ(ProposedPageName("Rhine", ReportPage::Notes), "Rhine_Notes");
}

TEST(PageSave, GraphicsNames) {
    // The bracketed index goes before the first dot of the file name, so ".day.BMP" follows "[1]".
    // A name with no dot gets the index in front.
    auto p = GraphicsExportPaths("/pics/Rhine.day.BMP");
    EXPECT_EQ(p[0], "/pics/Rhine[1].day.BMP");
    EXPECT_EQ(p[1], "/pics/Rhine[2].day.BMP");
    EXPECT_EQ(p[2], "/pics/Rhine[3].day.BMP");
    p = GraphicsExportPaths("/pics.d/Rhine");
    EXPECT_EQ(p[0], "/pics.d/[1]Rhine"); // a dot in the folder does not count
    EXPECT_EQ(GraphicsExportPaths("Rhine.BMP")[2], "Rhine[3].BMP");
    // The heading comes first, and then each path follows on its own CRLF-ended line.
    EXPECT_EQ(SavedGraphicsMessage("Saved Graphics to :", p),
              "Saved Graphics to :\r\n/pics.d/[1]Rhine\r\n/pics.d/[2]Rhine\r\n/pics.d/[3]Rhine\r\n");
}
