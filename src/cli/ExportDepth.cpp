// export depth: the cross-section profile (edges and verticals) as "%.2f,%.2f" lines.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "core/export/DepthFile.h"
#include "core/export/ExportOptions.h"
#include "core/workspace/Workspace.h"
#include "support/Numbers.h"

namespace fm::cli {

namespace {

int runDepth(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args) {
    Workspace& ws = session.workspace();
    // Defaults are the options the export dialog last stored; the CLI does not store them.
    ExportOptions o;
    o.LoadProgramSettings(ws.ProgramSettings);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--positive") {
            o.depthSign = DepthSign::Positive;
        } else if (a == "--negative") {
            o.depthSign = DepthSign::Negative;
        } else if (a == "--offset" && i + 1 < args.size()) {
            o.depthOffset = args[++i];
        } else {
            return UnknownExportOption("depth", a);
        }
    }
    const auto offsetText = NumberFieldText(o.depthOffset);
    const auto offset = offsetText ? parseFloat(*offsetText) : std::nullopt;
    if (!offset) {
        session.ui().message(MessageKind::Error, "Error", NotAFloatMessage(o.depthOffset));
        return ExitFailure;
    }
    // The depth file is named after the full path chosen, like every export of the CLI.
    const std::string output = outputIn.empty() ? DefaultExportPath(ws, "_DEPTH.TXT") : outputIn;
    if (!OutputAllowed(session, {output})) return ExitFailure;
    const int written = WriteDepthFile(ws.discharge, output, o.depthSign == DepthSign::Negative, *offset);
    if (written < 0) {
        session.ui().message(MessageKind::Error, "Error", "Cannot create file: " + output);
        return ExitFailure;
    }
    std::printf("%s\n", output.c_str());
    return ExitOk;
}

const ExportKindRegistrar registrar{ExportKind{
    "depth",
    "export depth FILE [-o OUT] [--positive|--negative] [--offset M]\n"
    "  Depth file FILE_DEPTH.TXT: distance,depth of the start edge, every vertical and the end\n"
    "  edge; depths (+/-depth + offset) in display units. Defaults: the settings keys\n"
    "  DepthOutputNegative and DepthOutputOffset.\n",
    runDepth}};

} // namespace

} // namespace fm::cli
