// flowmere-cli show: load, compute and show a measurement as the main window would.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/FilesFrom.h"
#include "cli/ShowJson.h"
#include "core/instrument/Instrument.h"
#include "core/workspace/Workspace.h"
#include "support/Text.h"

namespace fm::cli {

namespace {

// The usage is built at run time because it includes the instrument list and the shared usage
// texts of --files-from and the session options. The same string is registered with the command.
std::string showUsage() {
    return "show FILE [--json] [--raw] [--settings INI] [--numerical-average]\n"
           "     [--bottom-coefficient X] [--debug-trace]\n"
           "show --json [FILE...] --files-from LIST [options]\n"
           "  Loads a measurement (" +
           InstrumentsAndExtensions() +
           "; any letter case),\n"
           "  computes it and prints the two summary texts of the main window; --json prints\n"
           "  one JSON document instead (described in README.md). For a quick quality check\n"
           "  (.QQC) the quality-check tables follow.\n"
           "  A .TSV is imported as the window does it, but in memory: no .ZOX (nor any\n"
           "  other file) is written; `convert` writes that file.\n"
           "  With --files-from (needs --json) every measurement named gives one document\n"
           "  on one line (JSON Lines); a file that cannot be loaded is reported on stderr\n"
           "  and makes the exit status 1.\n" +
           FilesFromUsage + SessionOptionsUsage;
}

// One document per measurement, each on its own line, so that the output of many runs concatenates.
int showJsonLines(const std::vector<std::string>& files, const Globals& globals, const SessionOptions& options) {
    // An unloadable file does not stop the loop. It is reported on stderr and only sets the final
    // status to ExitFailure.
    int status = ExitOk;
    for (const auto& file : files) {
        CliSession session(globals, options); // fresh per file: its messages are that file's alone
        if (!session.Open(file)) {
            std::fprintf(stderr, "%s: failed: cannot be loaded\n", file.c_str());
            status = ExitFailure;
            continue;
        }
        // Passing true writes each document on one line, so the whole output is JSON Lines.
        std::fputs(ShowJson(session.workspace(), file, session.messages(), true).c_str(), stdout);
    }
    // A failed flush means output may be lost, so it turns even a run with no load failures into
    // ExitFailure.
    return std::fflush(stdout) == 0 ? status : ExitFailure;
}

int runShow(const std::vector<std::string>& argsIn, const Globals& globals) {
    std::vector<std::string> args = argsIn;
    SessionOptions options;
    std::string error;
    std::vector<std::string> listed;
    bool fromList = false;
    // Session options and --files-from are taken out first, so the loop below sees only --json,
    // --help, unknown options and file names.
    if (!TakeSessionOptions(args, options, error) || !TakeFilesFromOption(args, listed, fromList, error)) {
        std::fprintf(stderr, "flowmere-cli show: %s\n", error.c_str());
        return ExitUsage;
    }
    bool json = false;
    std::string file;
    for (const auto& a : args) {
        if (a == "--json") {
            json = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(showUsage().c_str(), stdout);
            return ExitOk;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            std::fprintf(stderr, "flowmere-cli show: unknown option '%s'\n", a.c_str());
            return ExitUsage;
        } else if (file.empty()) {
            file = a;
        } else {
            std::fprintf(stderr, "flowmere-cli show: more than one file given\n");
            return ExitUsage;
        }
    }
    // Output per listed file exists only as JSON Lines, so a list without --json is a usage error.
    if (fromList && !json) {
        std::fprintf(stderr, "flowmere-cli show: --files-from needs --json\n");
        return ExitUsage;
    }
    // An empty --files-from list is accepted and prints nothing. Without a list, a file name is
    // required.
    if (file.empty() && !fromList) {
        std::fprintf(stderr, "flowmere-cli show: no measurement file given (see --help)\n");
        return ExitUsage;
    }
    // This comes after the usage checks, so a build without JSON still reports usage mistakes with
    // ExitUsage.
    if (json && !JsonAvailable()) {
        std::fprintf(stderr, "flowmere-cli show: --json is not available in this build (no nlohmann-json)\n");
        return ExitFailure;
    }

    // Reports are switched off for JSON output, since the document carries none.
    options.reports = !json; // the JSON document holds no report
    if (fromList) {
        // A file named on the command line is processed before the listed ones.
        if (!file.empty()) listed.insert(listed.begin(), file);
        return showJsonLines(listed, globals, options);
    }

    CliSession session(globals, options);
    const bool shown = session.Open(file);
    // A load failure returns ExitFailure without printing anything here.
    if (!shown) return ExitFailure;

    const Workspace& ws = session.workspace();
    if (json) {
        std::fputs(ShowJson(ws, file, session.messages()).c_str(), stdout);
    } else {
        // Both memos are converted from Windows-1252 to UTF-8 and separated by one empty line.
        for (const auto& line : ws.summary.memo1) std::printf("%s\n", cp1252ToUtf8(line).c_str());
        std::printf("\n");
        for (const auto& line : ws.summary.memo2) std::printf("%s\n", cp1252ToUtf8(line).c_str());
        // A quick quality check is about its check tables, not about discharge.
        if (TraitsOf(ws.origin).qualityCheck)
            for (const auto& line : ws.summary.qualityReport.lines())
                std::printf("%s\n", cp1252ToUtf8(line).c_str());
    }
    return std::fflush(stdout) == 0 ? ExitOk : ExitFailure;
}

// The registrar is a namespace-scope object. It pairs the name "show" with the usage computed at
// that moment and runShow.
const CommandRegistrar registrar{Command{"show", showUsage(), runShow}};

} // namespace

} // namespace fm::cli
