// flowmere-cli: the batch front end over the same core as the window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/Language.h"
#include "cli/Command.h"
#include "core/Version.h"
#include "core/instrument/Instrument.h"
#include "support/DateTime.h"

namespace fm::cli {

std::vector<Command>& registry() {
    static std::vector<Command> commands;
    return commands;
}

} // namespace fm::cli

namespace {

using namespace fm::cli;

void printUsage(FILE* out) {
    std::fputs("Usage: flowmere-cli [--settings INI] [--language CODE] [--now \"YYYY-MM-DD hh:mm:ss\"] COMMAND\n"
               "                   [ARGS...]\n"
               "       (the global options may also follow the command)\n"
               "\n"
               "Flowmere loads, recomputes, checks and exports river-discharge measurements\n",
               out);
    std::fprintf(out, "(%s), headless and in batch.\n", fm::InstrumentsAndExtensions().c_str());
    std::fputs("\n"
               "Global options:\n"
               "  --settings INI  use this program settings file instead of Flowmere.INI\n"
               "  --language CODE texts in this language (a code of LANGUAGE.INI: DE, EN, FR, NL);\n"
               "                  default: the language chosen in the window (SelectedLanguage)\n"
               "  --now TIME      fixed clock for reproducible output (also $FLOWMERE_NOW)\n"
               "  --help          show this text\n"
               "  --version       show the program version\n"
               "  --              after the command: the arguments that follow are files, also\n"
               "                  one whose name starts with '-'\n",
               out);
    auto commands = registry();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    if (!commands.empty()) std::fputs("\nCommands:\n", out);
    for (const auto& c : commands) {
        std::fputs(c.usage.c_str(), out);
        if (!c.usage.empty() && c.usage.back() != '\n') std::fputc('\n', out);
    }
    std::fputs("\nExit status: 0 success, 1 failure (message on stderr), 2 usage error.\n", out);
    std::fputs("The window with charts and report pages is `flowmere [FILE]` (see `flowmere --help`);\n"
               "the firmware upgrader is `zox_upgrade`.\n",
               out);
}

// --settings, --language and --now with their values, wherever they stand; false (with the message) when --now
// is not a date-time.
bool takeGlobalOption(const std::string& option, const std::string& value, Globals& globals) {
    if (option == "--settings") {
        globals.settingsPath = value;
        return true;
    }
    if (option == "--language") {
        globals.language = value;
        return true;
    }
    globals.now = value;
    // The one clock of the program (exports, reports) follows --now from here on.
    if (!fm::SetFixedNow(value)) {
        std::fprintf(stderr, "flowmere-cli: --now needs \"YYYY-MM-DD hh:mm:ss\", not '%s'\n", value.c_str());
        return false;
    }
    return true;
}

bool isGlobalOption(const std::string& a) { return a == "--settings" || a == "--now" || a == "--language"; }

} // namespace

int main(int argc, char** argv) {
    Globals globals;
    globals.programPath = argc > 0 ? argv[0] : "flowmere-cli";
    if (const char* env = std::getenv("FLOWMERE_NOW")) globals.now = env;

    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h" || a == "help") {
            printUsage(stdout);
            return ExitOk;
        }
        if (a == "--version") {
            std::printf("flowmere-cli %s\n", fm::coreVersion());
            return ExitOk;
        }
        if (isGlobalOption(a) && i + 1 < argc) {
            if (!takeGlobalOption(a, argv[i + 1], globals)) return ExitUsage;
            ++i;
            continue;
        }
        break;
    }
    if (i >= argc) {
        printUsage(stderr);
        return ExitUsage;
    }
    std::string name = argv[i];
    // The global options may follow the command too ("export xml FILE --now ..."). "--" ends the
    // options: every argument after it is a file, also one whose name starts with '-'; such a name
    // is handed on as "./NAME" (the same file), so no command takes it for an option. `zox` gets
    // "--" itself (its operands are also meter names and serial numbers).
    std::vector<std::string> args;
    for (int k = i + 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--") {
            if (name == "zox") {
                args.insert(args.end(), argv + k, argv + argc);
                break;
            }
            for (int m = k + 1; m < argc; ++m) {
                const std::string operand = argv[m];
                args.push_back(!operand.empty() && operand[0] == '-' ? "./" + operand : operand);
            }
            break;
        }
        if (isGlobalOption(a) && k + 1 < argc) {
            if (!takeGlobalOption(a, argv[k + 1], globals)) return ExitUsage;
            ++k;
            continue;
        }
        args.push_back(a);
    }
    if (!LanguageListed(globals)) return ExitUsage;
    for (const auto& c : registry())
        if (c.name == name) return c.run(args, globals);
    std::fprintf(stderr, "flowmere-cli: unknown command '%s' (see --help)\n", name.c_str());
    return ExitUsage;
}
