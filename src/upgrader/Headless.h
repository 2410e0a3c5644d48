#pragma once
// zox_upgrade's command line: without an image it opens its window; `zox_upgrade --port DEV IMAGE`
// runs the upgrade without one and prints the log.
#include <string>
#include <vector>

namespace fm::upgrader {

// Usage text of both modes.
extern const char* const kUsage;

struct WindowOptions {
    std::string settingsPath;   // --settings INI
    std::string screenshotPath; // --screenshot PNG: a picture of the window, then quit
};

// True when the arguments (without the program name) ask for the window: no image, no --port,
// no --help; options then holds the window's settings and screenshot paths.
bool WantsWindow(const std::vector<std::string>& args, WindowOptions& options);

// args without the program name; programPath is argv[0]. Returns the exit status.
int RunHeadless(const std::vector<std::string>& args, const std::string& programPath);

} // namespace fm::upgrader
