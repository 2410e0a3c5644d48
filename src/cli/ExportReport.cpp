// export report: the discharge summary report page (RTF, or the header then the report as text).
#include "cli/CliSession.h"
#include "cli/ExportKinds.h"
#include "core/export/PageSave.h"

namespace fm::cli {

// Defined in ExportPages.cpp and shared here for the summary page.
int RunPageExport(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args,
                  ReportPage page, const char* kindName);
// ExportReportPdf.cpp
bool WantsReportPdf(const std::vector<std::string>& args);
int RunReportPdf(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args);

namespace {

// A "--format pdf" pair anywhere in the options chooses the PDF path, whose parser drops the
// format value. Otherwise the summary page is saved, so --page without pdf is rejected there as an
// unknown option.
int runReport(CliSession& s, const std::string& o, const std::vector<std::string>& a) {
    if (WantsReportPdf(a)) return RunReportPdf(s, o, a);
    return RunPageExport(s, o, a, ReportPage::Summary, "report");
}

// One kind with two usage entries, one for the page save and one for the PDF. runReport picks
// between them at run time.
const ExportKindRegistrar registrar{ExportKind{
    "report",
    "export report FILE [-o OUT] [--format rtf|tsv|csv] [--tab-unit W]\n"
    "  The measurement report of the discharge summary page (default SITE_Summary.RTF beside the\n"
    "  measurement). A .TSV/.CSV save leads with the four report header lines; any other\n"
    "  extension of -o gives an empty file, as the page's Save does. W is the tab unit in points\n"
    "  (default 8, the letter O of the report font).\n"
    "export report FILE... --format pdf [-o OUT | --out-dir DIR] [--jobs N] [--page a4|letter]\n"
    "  The measurement report as a PDF (default SITE_Summary.pdf): the report, the three\n"
    "  cross-section charts as vector drawings and, for point measurements, the verticals table;\n"
    "  selectable text, embedded fonts, A4 unless --page letter. Needs no display.\n",
    runReport}};

} // namespace

} // namespace fm::cli
