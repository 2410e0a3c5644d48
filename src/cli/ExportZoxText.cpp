// export zoxtext: the ZOX data listing (header, summary with the verticals table, point details),
// saved as plain text and as rich text beside it.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "core/export/ZoxDataText.h"
#include "core/workspace/Workspace.h"

namespace fm::cli {

namespace {

int runZoxText(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args) {
    Workspace& ws = session.workspace();
    if (!TraitsOf(ws.origin).dataListing) {
        session.ui().message(MessageKind::Error, "Error", "The ZOX data listing is for ZOX measurement files (.ZOX)");
        return ExitFailure;
    }
    ZoxDataTextOptions o;
    for (const auto& a : args) {
        if (a == "--no-header") o.header = false;
        else if (a == "--no-summary") o.summary = false;
        else if (a == "--no-details") o.details = false;
        else return UnknownExportOption("zoxtext", a);
    }
    const std::string text = BuildZoxDataText(
        ws.discharge, ws.result, ws.pointData.timeSeries, o,
        ws.translate,
        ws.LanguageIndex());
    // The listing window proposes the measurement file with the extension ".TXT".
    const std::string output = outputIn.empty() ? ws.pointLoad.textOutputName : outputIn;
    if (!OutputAllowed(session, {output, output + ".RTF"})) return ExitFailure;
    std::string error;
    if (!SaveZoxDataText(output, text, &error)) {
        session.ui().message(MessageKind::Error, "Error", error.empty() ? "Cannot write " + output : error);
        return ExitFailure;
    }
    std::printf("%s\n%s.RTF\n", output.c_str(), output.c_str());
    return ExitOk;
}

const ExportKindRegistrar registrar{ExportKind{
    "zoxtext",
    "export zoxtext FILE.ZOX [-o OUT] [--no-header] [--no-summary] [--no-details]\n"
    "  ZOX data listing: FILE.TXT (8-bit text) and FILE.TXT.RTF beside the measurement.\n",
    runZoxText}};

} // namespace

} // namespace fm::cli
