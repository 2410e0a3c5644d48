// Every committed example through the workspace: its report pages are valid RTF that keeps every
// line, and its BIBER XML (point or Tarvo writer) is well-formed.
#include <filesystem>
#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "RtfTestParser.h"
#include "core/export/BiberXml.h"
#include "core/export/ExportOptions.h"
#include "core/export/ReportLayout.h"
#include "core/workspace/ReportPages.h"
#include "core/export/RtfWriter.h"
#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceXml.h"
#include "support/DateTime.h"
#include "support/Paths.h"
#include "support/Text.h"
#include "support/UserInterface.h"

using namespace fm;
namespace fs = std::filesystem;

namespace {

// Measurement files below examples/ with the instrument the file dialog would choose.
std::vector<std::pair<fs::path, Instrument>> exampleFiles() {
    std::vector<std::pair<fs::path, Instrument>> out;
    fs::path root = fs::path(FLOWMERE_SOURCE_DIR) / "examples";
    // Without an examples folder the list stays empty and the test skips.
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        // Extensions are compared in upper case, so .cfg and .CFG both count. .CFG opens as Tarvo,
        // .ZOX and .QQC as Zox, and .TSV as Torvel.
        const std::string ext = toUpperAscii(e.path().extension().string());
        if (ext == ".CFG") out.push_back({e.path(), Instrument::Tarvo});
        else if (ext == ".ZOX" || ext == ".QQC") out.push_back({e.path(), Instrument::Zox});
        else if (ext == ".TSV") out.push_back({e.path(), Instrument::Torvel});
    }
    // Sorting fixes the order, which the directory walk leaves unspecified, so failures are
    // reported in the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// Every line of the saved RTF, laid out on the tab stops it declares in the font it names (with
// room for a wider fallback font), ends inside the text width of the page it declares: a word
// processor wraps none of them.
void expectLinesFitThePage(const rtftest::Document& rtf, const std::string& what) {
    // RTF measures in twips, twenty to a point: the paper width minus both margins, divided by 20,
    // gives the text width in points.
    const double textWidthPt = (rtf.paperWidth - rtf.marginLeft - rtf.marginRight) / 20.0;
    EXPECT_EQ(rtf.font, ReportFontFamily) << what;
    for (size_t i = 0; i < rtf.paragraphs.size(); ++i) {
        const auto& r = rtf.paragraphs[i];
        ReportParagraph p;
        p.text = r.text;
        // Indents and tab stops go through integer division, so fractions of a point are dropped
        // before the line extent is measured.
        p.leftIndentPt = r.leftIndentTwips / 20;
        for (int t : r.tabsTwips) p.tabStopsPt.push_back(t / 20);
        // RTF font sizes are in half-points, so a value of 20 is a 10 point font.
        const double size = r.halfPoints / 2.0;
        // ReportLineExtent lays the paragraph out with its indent and tab stops, measuring text
        // through the callback with the report font widths at this size.
        const double extent = ReportLineExtent(
            p, [size](std::string_view text, double) { return ReportFontWidth(text, size) * ReportWidthSlack; });
        EXPECT_LE(extent, textWidthPt) << what << " line " << i << ": " << r.text;
    }
}

void expectSameText(const ReportDocument& doc, const std::string& what) {
    rtftest::Document rtf;
    // A parse error fails this document and stops its checks; a document that parses then has
    // every line checked against the page.
    ASSERT_NO_THROW(rtf = rtftest::parse(ReportToRtf(doc))) << what;
    expectLinesFitThePage(rtf, what);
    // Paragraph counts must match before the texts are compared one by one, so no line can be lost
    // or added without failing.
    ASSERT_EQ(rtf.paragraphs.size(), doc.paragraphs().size()) << what;
    for (size_t i = 0; i < rtf.paragraphs.size(); ++i) {
        EXPECT_EQ(rtf.paragraphs[i].text, doc.paragraphs()[i].text) << what << " line " << i;
        // Each paragraph must keep as many tab stops as the layout gave it.
        EXPECT_EQ(rtf.paragraphs[i].tabsTwips.size(), doc.paragraphs()[i].tabStopsPt.size()) << what;
    }
}

} // namespace

TEST(ExportExamples, ReportPagesAreValidRtfAndXmlIsWellFormed) {
    auto files = exampleFiles();
    if (files.empty()) GTEST_SKIP() << "no examples";
    if (!exporttest::xmllintAvailable()) GTEST_SKIP() << "xmllint is not installed";
    for (const auto& [path, instrument] : files) {
        exporttest::TempFolder t;
        // Work on a copy: opening writes side files beside the measurement.
        const fs::path copy = fs::path(t.file("m")) / path.filename();
        fs::create_directories(copy.parent_path());
        fs::copy(path, copy);
        // The Tarvo companion is the folder beside the measurement named by its BaseName. It is
        // copied along only when it exists.
        const fs::path companion = path.parent_path() / BaseName(path.string());
        if (instrument == Instrument::Tarvo && fs::is_directory(companion))
            fs::copy(companion, copy.parent_path() / companion.filename(), fs::copy_options::recursive);
        RecordingUserInterface ui;
        // The INI path points into the temporary folder, which keeps the workspace settings inside
        // it.
        Workspace ws(ui, lang(), t.file("Flowmere.INI"));
        FileChoice choice;
        choice.instrument = instrument;
        choice.selectedPath = copy.string();
        // Any result other than Shown stops this example.
        ASSERT_EQ(ws.OpenMeasurement(choice), OpenResult::Shown) << path;

        const ReportPages pages = BuildReportPages(ws);
        for (ReportPage p : {ReportPage::Summary, ReportPage::QualityCheck, ReportPage::Verticals, ReportPage::Notes,
                             ReportPage::PointData, ReportPage::RawPointData})
            expectSameText(pages.page(p), path.string() + ReportPageSuffix(p));
        // The shared page header is expected to hold four paragraphs.
        EXPECT_EQ(pages.header.paragraphs().size(), 4u);

        ExportOptions o;
        // Uses the decimal comma so that the XML check covers comma-formatted numbers.
        o.decimalSeparator = DecimalSeparator::Comma;
        BiberContext ctx;
        ctx.options = &o;
        ctx.siteName = ws.summary.field(SummaryField::SiteName);
        ctx.results = BiberResultsOf(ws.summary);
        ctx.now = EncodeDateTime(2026, 1, 2, 3, 4, 5);
        ctx.ui = &ui;
        // The origin of the opened measurement picks the writer. Tarvo data come from the
        // verticals file, and anything else comes from the point data, with the Torvel import flag
        // deciding the bank times.
        auto lines = ws.origin == Origin::Tarvo
                         ? BuildBiberXmlTarvo(ws.discharge, ws.VerticalsFilePath, ctx)
                         : BuildBiberXmlPoint(ws.discharge, ws.point, ws.origin == Origin::TorvelImport, ctx);
        ASSERT_TRUE(lines) << path;
        EXPECT_EQ(exporttest::xmllintErrors(BiberDocumentBytes(*lines)), "") << path;
    }
}
