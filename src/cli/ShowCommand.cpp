// flowmere-cli show: load, compute and show a measurement as the main window would.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ShowJson.h"
#include "core/workspace/Workspace.h"
#include "support/Text.h"

namespace fm::cli {

namespace {

std::string showUsage() {
    return std::string("show FILE [--json] [--raw] [--settings INI] [--numerical-average]\n"
                       "     [--bottom-coefficient X] [--debug-trace]\n"
                       "  Loads a measurement (Tarvo .cfg, ZOX .ZOX/.QQC, Torvel .TSV; any letter case),\n"
                       "  computes it and prints the two summary texts of the main window; --json prints\n"
                       "  one JSON document instead (described in README.md). For a quick quality check\n"
                       "  (.QQC) the quality-check tables follow.\n"
                       "  Opening a .TSV imports it as the window does: the converted measurement is\n"
                       "  written beside it as a .ZOX file (same name, last extension replaced).\n") +
           SessionOptionsUsage;
}

int runShow(const std::vector<std::string>& argsIn, const Globals& globals) {
    std::vector<std::string> args = argsIn;
    SessionOptions options;
    std::string error;
    if (!TakeSessionOptions(args, options, error)) {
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
    if (file.empty()) {
        std::fprintf(stderr, "flowmere-cli show: no measurement file given (see --help)\n");
        return ExitUsage;
    }
    if (json && !JsonAvailable()) {
        std::fprintf(stderr, "flowmere-cli show: --json is not available in this build (no nlohmann-json)\n");
        return ExitFailure;
    }

    CliSession session(globals, options);
    const bool shown = session.Open(file);
    if (!shown) return ExitFailure;

    const Workspace& ws = session.workspace();
    if (json) {
        std::fputs(ShowJson(ws, file, session.messages()).c_str(), stdout);
    } else {
        for (const auto& line : ws.summary.memo1) std::printf("%s\n", cp1252ToUtf8(line).c_str());
        std::printf("\n");
        for (const auto& line : ws.summary.memo2) std::printf("%s\n", cp1252ToUtf8(line).c_str());
        // A quick quality check is about its check tables, not about discharge.
        if (ws.measurementKind == MeasurementKind::QuickQualityCheck)
            for (const auto& line : ws.summary.qualityReport.lines())
                std::printf("%s\n", cp1252ToUtf8(line).c_str());
    }
    return std::fflush(stdout) == 0 ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar{Command{"show", showUsage(), runShow}};

} // namespace

} // namespace fm::cli
