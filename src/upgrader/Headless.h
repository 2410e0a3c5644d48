#pragma once
// zox_upgrade without its window: `zox_upgrade --port DEV IMAGE` runs the upgrade and prints the log.
#include <string>
#include <vector>

namespace fm::upgrader {

// Usage text of the headless mode.
extern const char* const kHeadlessUsage;

// args without the program name; programPath is argv[0]. Returns the exit status.
int RunHeadless(const std::vector<std::string>& args, const std::string& programPath);

} // namespace fm::upgrader
