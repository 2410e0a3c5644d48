#pragma once
// Subcommands register themselves, one file each: a static CommandRegistrar in that file.
#include <string>
#include <vector>

namespace fm::cli {

// Options every command understands; parsed by main before the command runs.
struct Globals {
    std::string settingsPath; // --settings FILE, empty = default location
    std::string now;          // --now "YYYY-MM-DD hh:mm:ss" or $FLOWMERE_NOW, empty = real clock
    std::string programPath;  // argv[0] resolved
    std::string language;     // --language CODE, empty = SelectedLanguage of LANGUAGE.INI
};

struct Command {
    std::string name;    // first word after the global options, e.g. "show", "export", "zox"
    std::string usage;   // lines for --help, each starting with the command name
    int (*run)(const std::vector<std::string>& args, const Globals& globals);
};

std::vector<Command>& registry();

struct CommandRegistrar {
    explicit CommandRegistrar(Command c) { registry().push_back(std::move(c)); }
};

// Exit codes shared by all commands.
enum ExitCode { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

} // namespace fm::cli
