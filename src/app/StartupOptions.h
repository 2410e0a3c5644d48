#pragma once
// The command line of flowmere. The first argument keeps its two options ("-CSxxx" fixed cell
// size, "-X" time-correction field), which the Workspace examines; besides them:
//   FILE               a measurement (.cfg, .zox, .qqc, .tsv) opened at start, after an option or alone
//   --settings FILE    the program settings file to use
//   --screenshot PNG   grab the window once the measurement is shown, save it and quit (a tool for
//                      documentation and tests: messages go to stderr instead of boxes)
//   --page TITLE       the main page to show before the screenshot ("Summary", "Discharge Summary")
//   --dialog NAME      grab this window (a registered name, WindowRegistry.h) instead of the main one
//   --help, --version
#include <string>
#include <vector>

namespace fm::app {

struct StartupOptions {
    std::vector<std::string> arguments; // every argument as given (the Workspace reads the first)
    std::string settingsPath;
    std::string screenshotPath;
    std::string page;
    std::string dialog;
    std::string measurementFile;
    bool help = false;
    bool version = false;
    std::string error; // a usage error; the program then exits with status 2
};

StartupOptions ParseStartupOptions(const std::vector<std::string>& args);

// The --help text.
std::string StartupUsage();

} // namespace fm::app
