#pragma once
// The JSON document of `flowmere-cli show --json`: a stable interface for scripts (README).
#include <string>
#include <vector>

namespace fm {
class Workspace;
}

namespace fm::cli {

// One JSON document (UTF-8, indented, ending with a newline). messages are the UI texts (UTF-8).
// Empty when the program was built without nlohmann-json.
std::string ShowJson(const Workspace& ws, const std::string& file, const std::vector<std::string>& messages);

bool JsonAvailable();

} // namespace fm::cli
