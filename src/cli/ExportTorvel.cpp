// export torvel: a Torvel import written back in the layout of its file (for round trips; the
// edit dialog's recalculation writes the same file as NAME_recalc.tsv).
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "core/formats/InstrumentFormat.h"
#include "core/torvel/TorvelReader.h"
#include "core/workspace/Workspace.h"

namespace fm::cli {

namespace {

int runTorvel(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args) {
    Workspace& ws = session.workspace();
    if (!args.empty()) return UnknownExportOption("torvel", args.front());
    if (!WriteBackOf(ws.origin).torvelFile || !ws.torvel) {
        session.ui().message(MessageKind::Error, "Error", "The Torvel write-back is for Torvel files (.TSV)");
        return ExitFailure;
    }
    const std::string output = outputIn.empty() ? ws.RecalcTorvelPath() : outputIn;
    if (!OutputAllowed(session, {output})) return ExitFailure;
    // The section method is named in the language on show, as the recalculation does.
    if (!ws.torvel->WriteTorvelFile(output, ws.LanguageIndex())) return ExitFailure; // the reader showed why
    std::printf("%s\n", output.c_str());
    return ExitOk;
}

const ExportKindRegistrar registrar{ExportKind{
    "torvel",
    "export torvel FILE.TSV [-o OUT.tsv]\n"
    "  Imports FILE (in memory, as `show` does) and writes the measurement back in the Torvel\n"
    "  layout of FILE (default NAME_recalc.tsv beside FILE, only the last extension replaced).\n",
    runTorvel}};

} // namespace

} // namespace fm::cli
