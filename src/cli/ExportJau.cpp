// export jau: the JAU gauging text file.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "core/export/JauExport.h"
#include "core/workspace/ReportPages.h"
#include "core/present/SummaryField.h"
#include "core/workspace/Workspace.h"
#include "support/Paths.h"

namespace fm::cli {

namespace {

// Has no options of its own, so the first leftover argument is reported as unknown.
int runJau(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args) {
    Workspace& ws = session.workspace();
    if (!args.empty()) return UnknownExportOption("jau", args.front());
    const std::string output = outputIn.empty() ? DefaultExportPath(ws, JauExtension) : outputIn;
    // Refuses an output that would replace a file of the open measurement, before anything is
    // written.
    if (!OutputAllowed(session, {output})) return ExitFailure;
    // Bundles what WriteJauFile needs besides the discharge data. It passes the UI and translator
    // so the writer can show its own messages.
    JauInput in;
    in.origin = ws.origin;
    in.siteName = ws.summary.field(SummaryField::SiteName);
    in.verticalDataFile = ws.VerticalsFilePath;
    in.points = &ws.point;
    in.verticals = ws.result.verticals;
    in.ui = &session.ui();
    in.translate = ws.translate;
    std::string error;
    // On failure the writer fills error, and the message is prefixed so the reason says which
    // export failed.
    if (!WriteJauFile(ws.discharge, in, output, &error)) {
        session.ui().message(MessageKind::Error, "Error", "No JAU file written: " + error);
        return ExitFailure;
    }
    std::printf("%s\n", output.c_str());
    return ExitOk;
}

const ExportKindRegistrar registrar{ExportKind{"jau",
                                               "export jau FILE [-o OUT]\n"
                                               "  JAU gauging file (default BASE.JAU; BASE/BASE.JAU for Tarvo).\n",
                                               runJau}};

} // namespace

} // namespace fm::cli
