#pragma once
// The JSON document of `flowmere-cli show --json`: a stable interface for scripts (README).
#include <string>
#include <vector>

namespace fm {
class Workspace;
}

namespace fm::cli {

// One JSON document (UTF-8, ending with a newline; indented, or on one line when oneLine, as
// JSON Lines). messages are the UI texts (UTF-8). Empty when built without nlohmann-json.
std::string ShowJson(const Workspace& ws, const std::string& file, const std::vector<std::string>& messages,
                     bool oneLine = false);

bool JsonAvailable();

} // namespace fm::cli
