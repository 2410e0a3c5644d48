// export report --format pdf: the measurement report as a PDF (report, vector charts, verticals
// table), painted offscreen: no display is needed.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "core/export/ReportLayout.h"
#include "core/workspace/Workspace.h"
#include "support/Paths.h"
#include "support/Text.h"
#ifdef FLOWMERE_HAVE_PDF
#include "pdf/ReportPdf.h"
#endif

namespace fm::cli {

bool WantsReportPdf(const std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--format" && toLowerAscii(args[i + 1]) == "pdf") return true;
    return false;
}

int RunReportPdf(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args) {
    PaperSize paper = PaperSize::A4;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--format" && hasValue) {
            ++i; // pdf
        } else if (a == "--page" && hasValue) {
            const std::string p = toLowerAscii(args[++i]);
            if (p != "a4" && p != "letter") return UnknownExportOption("report", a + " " + args[i]);
            paper = p == "letter" ? PaperSize::Letter : PaperSize::A4;
        } else {
            return UnknownExportOption("report", a);
        }
    }
#ifdef FLOWMERE_HAVE_PDF
    Workspace& ws = session.workspace();
    std::string output = outputIn;
    if (output.empty()) {
        const std::string name = SanitizeFileName(pdf::ReportPdfFileName(ws.summary.field(SummaryField::SiteName)));
        output = JoinPath(ExportOutputFolder().empty() ? DirectoryOf(ws.SelectedPath) : ExportOutputFolder(), name);
    }
    if (!OutputAllowed(session, {output})) return ExitFailure;
    std::string error;
    if (!pdf::WriteReportPdf(output, pdf::ReportPdfContentFor(ws), paper, &error)) {
        session.ui().message(MessageKind::Error, "Error", "No PDF written: " + error);
        return ExitFailure;
    }
    std::printf("%s\n", output.c_str());
    return ExitOk;
#else
    (void)outputIn;
    (void)paper;
    session.ui().message(MessageKind::Error, "Error", "This flowmere-cli was built without PDF output (Qt 6 Gui not found)");
    return ExitFailure;
#endif
}

} // namespace fm::cli
