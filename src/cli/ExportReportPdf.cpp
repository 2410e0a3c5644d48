// export report --format pdf: the measurement report as a PDF (report, vector charts, verticals
// table), painted offscreen: no display is needed. The painting is a module loaded here, on the
// first PDF (pdf/ReportPdfModule.h), so that the program starts without Qt.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "core/export/ReportLayout.h"
#include "core/workspace/ReportPdfContent.h"
#include "core/workspace/Workspace.h"
#include "support/Paths.h"
#include "support/Text.h"
#ifdef FLOWMERE_HAVE_PDF
#include <dlfcn.h>

#include "pdf/ReportPdfModule.h"
#include "support/AtomicFile.h"
#endif

namespace fm::cli {

bool WantsReportPdf(const std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--format" && toLowerAscii(args[i + 1]) == "pdf") return true;
    return false;
}

#ifdef FLOWMERE_HAVE_PDF
namespace {

// The module beside the program (the build tree, a portable copy), else where the installed
// program's module is. Both from the program's own path: never from the environment or the
// current folder.
std::string ReportPdfModulePath() {
    const std::string folder = DirectoryOf(ProgramPath());
    const std::string beside = folder + pdf::ReportPdfModuleFile;
    if (fileExists(beside)) return beside;
    return JoinPath(folder + FLOWMERE_INSTALLED_MODULE_DIR, pdf::ReportPdfModuleFile);
}

// The module's entry point, loaded once per process (and never unloaded: Qt stays up until exit).
// Null with the reason in *error when the module is missing or not ours.
pdf::ReportPdfModuleWrite LoadReportPdfModule(std::string* error) {
    static pdf::ReportPdfModuleWrite entry = nullptr;
    static std::string failure;
    if (entry || !failure.empty()) {
        *error = failure;
        return entry;
    }
    const std::string path = ReportPdfModulePath();
    if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        entry = reinterpret_cast<pdf::ReportPdfModuleWrite>(::dlsym(module, pdf::ReportPdfModuleEntry));
        if (!entry) failure = "the PDF module " + path + " has no entry point";
    } else {
        const char* reason = ::dlerror();
        failure = fileExists(path) ? "the PDF module " + path + " cannot be loaded: " + (reason ? reason : "")
                                   : "the PDF module " + path + " is missing (reinstall flowmere)";
    }
    *error = failure;
    return entry;
}

} // namespace
#endif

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
        const std::string name = SanitizeFileName(ReportPdfFileName(ws.summary.field(SummaryField::SiteName)));
        output = JoinPath(ExportOutputFolder().empty() ? DirectoryOf(ws.SelectedPath) : ExportOutputFolder(), name);
    }
    if (!OutputAllowed(session, {output})) return ExitFailure;
    std::string error;
    const pdf::ReportPdfModuleWrite write = LoadReportPdfModule(&error);
    if (!write) {
        session.ui().message(MessageKind::Error, "Error", "No PDF written: " + error);
        return ExitFailure;
    }
    const ReportPdfContent content = ReportPdfContentFor(ws);
    if (!write(pdf::ReportPdfModuleInterface, sizeof(ReportPdfContent), &content, paper, output.c_str(), &error)) {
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
