// flowmere-cli convert FILE.TSV [-o OUT.ZOX]: a Torvel file converted to a ZOX measurement file,
// exactly as opening it does before loading (without loading or computing it).
#include <cstdio>

#include "cli/Language.h"
#include "cli/CliSession.h"
#include "cli/CliUserInterface.h"
#include "cli/Command.h"
#include "core/lang/TLang.h"
#include "core/model/CDischarge.h"
#include "core/model/PointMeasurement.h"
#include "core/torvel/TorvelImport.h"
#include "core/torvel/TorvelReader.h"
#include "support/DateTime.h"
#include "support/Paths.h"

namespace fm::cli {

namespace {

const char* const kUsage =
    "convert FILE.TSV [-o OUT.ZOX]\n"
    "  Converts a Torvel file (short or long layout) into a ZOX measurement file, by default\n"
    "  FILE with its last extension replaced by .ZOX, beside it. Prints the path written.\n";

int runConvert(const std::vector<std::string>& argsIn, const Globals& globals) {
    std::vector<std::string> args = argsIn;
    std::string output, error;
    if (!TakeOutputOption(args, output, error)) {
        std::fprintf(stderr, "flowmere-cli convert: %s\n", error.c_str());
        return ExitUsage;
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return ExitOk;
    }
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        std::fprintf(stderr, "Usage: flowmere-cli %s", kUsage);
        return ExitUsage;
    }
    const std::string input = args[0];
    if (output.empty()) output = TorvelZoxPath(input);

    CliUserInterface ui;
    if (!globals.now.empty() && !SetFixedNow(globals.now))
        ui.message(MessageKind::Warning, "Warning", "--now: not a date-time \"YYYY-MM-DD hh:mm:ss\": " + globals.now);
    // The language files are named after the main program, as for every other command.
    StartLanguage(globals, ui);
    CDischarge discharge;
    PointMeasurement point;
    TorvelReader reader(&discharge, &point.result, &point, &ui); // texts from the language files started above
    if (!ImportTorvel(reader, input, output)) return ExitFailure; // the message is on stderr
    std::printf("%s\n", output.c_str());
    return ExitOk;
}

const CommandRegistrar registrar{Command{"convert", kUsage, runConvert}};

} // namespace

} // namespace fm::cli
