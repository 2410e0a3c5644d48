// export verticals|timeseries|points|qc|notes: the report pages of the main window saved as the
// page's Save button does (RTF, or the report header then the page as tab-separated text).
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "core/workspace/ReportPages.h"
#include "core/present/SummaryField.h"
#include "core/workspace/Workspace.h"
#include "support/Numbers.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm::cli {

// Shared with `export report` (the summary page).
int RunPageExport(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args,
                  ReportPage page, const char* kindName) {
    // Parses --format and --tab-unit, picks the output path, builds the report pages at that tab
    // unit and saves the one requested page. Used by the five page kinds and by the non-PDF
    // report.
    Workspace& ws = session.workspace();
    std::string extension = ".RTF";
    int w = ReportDefaultTabUnit;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--format" && hasValue) {
            const std::string f = toLowerAscii(args[++i]);
            // Accepts the format in any case and turns it into an upper-case extension, e.g. "csv"
            // gives ".CSV". "pdf" is refused here, because runReport sends PDF requests elsewhere
            // first.
            if (f != "rtf" && f != "tsv" && f != "csv") return UnknownExportOption(kindName, a + " " + f);
            extension = "." + toUpperAscii(f);
        } else if (a == "--tab-unit" && hasValue) {
            auto v = parseInteger(args[++i]);
            // Allows only whole numbers from 1 to 100. A bad value is reported with the option and
            // value together, e.g. "--tab-unit 0".
            if (!v || *v < 1 || *v > 100) return UnknownExportOption(kindName, a + " " + args[i]);
            w = static_cast<int>(*v);
        } else {
            return UnknownExportOption(kindName, a);
        }
    }
    // The save dialog proposes the site name plus the page's suffix, in the measurement's folder.
    std::string output = outputIn;
    // Unlike DefaultExportPath, the name comes from the site name plus the page's suffix, not from
    // the measurement's file name. It is placed in --out-dir if given, else in the measurement's
    // folder.
    if (output.empty()) {
        const std::string name = SanitizeFileName(ProposedPageName(ws.summary.field(SummaryField::SiteName), page)) + extension;
        output = JoinPath(ExportOutputFolder().empty() ? DirectoryOf(ws.SelectedPath) : ExportOutputFolder(), name);
    }
    if (!OutputAllowed(session, {output})) return ExitFailure;
    // Builds every page at tab unit w. Only the requested page and the shared header are passed on
    // to the save.
    const ReportPages pages = BuildReportPages(ws, w);
    std::string error;
    // The header is passed along so that a text save can lead with it. An RTF save gets just the
    // page.
    if (!SaveReportPage(output, pages.page(page), pages.header, &error)) {
        session.ui().message(MessageKind::Error, "Error", std::string(FileCreateErrorText) + ": " + error);
        return ExitFailure;
    }
    std::printf("%s\n", output.c_str());
    return ExitOk;
}

namespace {

// The shared tail of every page kind's usage line. It must match the options parsed in
// RunPageExport.
const char* const PageOptions =
    " [-o OUT] [--format rtf|tsv|csv] [--tab-unit W]\n";

// Each wrapper only adapts RunPageExport to the ExportKind::run signature. It fixes the page and
// the kind name used in error messages.
int runVerticals(CliSession& s, const std::string& o, const std::vector<std::string>& a) {
    return RunPageExport(s, o, a, ReportPage::Verticals, "verticals");
}
int runTimeSeries(CliSession& s, const std::string& o, const std::vector<std::string>& a) {
    return RunPageExport(s, o, a, ReportPage::RawPointData, "timeseries");
}
int runPoints(CliSession& s, const std::string& o, const std::vector<std::string>& a) {
    return RunPageExport(s, o, a, ReportPage::PointData, "points");
}
int runQc(CliSession& s, const std::string& o, const std::vector<std::string>& a) {
    return RunPageExport(s, o, a, ReportPage::QualityCheck, "qc");
}
int runNotes(CliSession& s, const std::string& o, const std::vector<std::string>& a) {
    return RunPageExport(s, o, a, ReportPage::Notes, "notes");
}

// Each registrar adds one kind at static initialization. Its help text names the file suffix that
// ProposedPageName gives.
const ExportKindRegistrar verticals{ExportKind{
    "verticals", std::string("export verticals FILE") + PageOptions + "  The verticals data page (SITE_Verticals).\n",
    runVerticals}};
const ExportKindRegistrar timeseries{ExportKind{
    "timeseries", std::string("export timeseries FILE") + PageOptions + "  The raw time series page (SITE_Timeseries).\n",
    runTimeSeries}};
const ExportKindRegistrar points{ExportKind{
    "points", std::string("export points FILE") + PageOptions + "  The point data page (SITE_Points).\n", runPoints}};
const ExportKindRegistrar qc{ExportKind{
    "qc", std::string("export qc FILE") + PageOptions + "  The field quality check page (SITE_QC).\n", runQc}};
const ExportKindRegistrar notes{ExportKind{
    "notes", std::string("export notes FILE") + PageOptions + "  The notes page (SITE_Notes).\n", runNotes}};

} // namespace

} // namespace fm::cli
