// export text: the Tarvo result text file with the options of the text-output dialog.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "core/export/TextOutput.h"
#include "core/export/TextOutputOptions.h"
#include "core/settings/SettingsKeys.h"
#include "core/workspace/Workspace.h"
#include "support/Text.h"

namespace fm::cli {

namespace {

// Handles the "text" export. It checks the measurement kind, starts from the stored dialog flags
// and applies the command-line flags over them. Then it picks the output path and writes. It
// returns ExitOk or ExitFailure, or whatever UnknownExportOption gives for an unrecognised flag.
int runText(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args) {
    Workspace& ws = session.workspace();
    // Only origins whose traits report a verticals file take this export. Others get an error
    // message, and no file is written.
    if (!TraitsOf(ws.origin).verticalsFile) {
        session.ui().message(MessageKind::Error, "Error",
                             "The text file export is for Tarvo measurements (use `export zoxtext` for a "
                             "ZOX file)");
        return ExitFailure;
    }
    // Defaults are the dialog's flags as the settings keep them.
    const IniFile& ini = ws.ProgramSettings;
    // The options start from the settings, so flags not given keep the values the dialog would
    // show.
    TextOutputOptions o = ReadTextOutputOptions(ini);
    // Flags are applied left to right, so a later one wins: "--no-summary --summary" leaves
    // summary on. An unknown argument ends the run before a path is chosen or anything is written.
    for (const auto& a : args) {
        if (a == "--no-summary") o.summary = false;
        else if (a == "--summary") o.summary = true;
        else if (a == "--no-details") o.details = false;
        else if (a == "--details") o.details = true;
        else if (a == "--no-std") o.standardDeviations = false;
        else if (a == "--std") o.standardDeviations = true;
        else if (a == "--no-invalid-cells") o.invalidCells = false;
        else if (a == "--invalid-cells") o.invalidCells = true;
        else if (a == "--single-file") o.profilesToSeparateFiles = false;
        else if (a == "--separate-files") o.profilesToSeparateFiles = true;
        else if (a == "--depth-per-cell") o.depthPerCell = true;
        else if (a == "--no-depth-per-cell") o.depthPerCell = false;
        else return UnknownExportOption("text", a);
    }
    // An empty -o value means the default path built from the workspace with the ".TXT" extension.
    const std::string output = outputIn.empty() ? DefaultExportPath(ws, ".TXT") : outputIn;
    // OutputAllowed is asked before writing. When it refuses, the export fails without touching
    // the file.
    if (!OutputAllowed(session, {output})) return ExitFailure;
    // A negative return from the writer means failure. The discharge's error text, if any, is
    // converted from Windows-1252 to UTF-8 and appended in parentheses.
    if (WriteTarvoTextOutput(ws.discharge, ws.VerticalsFilePath, output, o) < 0) {
        session.ui().message(MessageKind::Error, "Error", "Cannot write the text file: " + output +
                                                             (ws.discharge.errorText.empty() ? "" : " (" + cp1252ToUtf8(ws.discharge.errorText) + ")"));
        return ExitFailure;
    }
    // On success the written path is printed as the only line on standard output, for scripts to
    // pick up.
    std::printf("%s\n", output.c_str());
    return ExitOk;
}

// This namespace-scope object is built during static initialisation and ties the name "text", its
// usage text and runText together.
const ExportKindRegistrar registrar{ExportKind{
    "text",
    "export text FILE.cfg [-o OUT] [--no-summary] [--no-details] [--no-std] [--no-invalid-cells]\n"
    "            [--single-file] [--depth-per-cell]\n"
    "  Tarvo result text file (default BASE/BASE.TXT in the measurement's folder; with separate\n"
    "  profile files also BASE_NNN.txt). Defaults: the settings keys Summary, Details,\n"
    "  StandardDeviations, InvalidCells, ProfilesToSeparateFiles, DepthPerCell; each flag also has\n"
    "  its positive form (--summary, --details, --std, --invalid-cells, --separate-files).\n",
    runText}};

} // namespace

} // namespace fm::cli
