#pragma once
// Help > "&Flowmere help": which user manual to open. The manual of the selected language,
// "FlowmereManual_" + code + ".pdf", else the English one, looked for in the program's data
// folders (the program's own folder first).
#include <functional>
#include <string>
#include <vector>

namespace fm {

std::string ManualFileName(const std::string& languageCode);

struct ManualLookup {
    bool found = false;
    std::string path; // the manual found, or the path tried last
};

// Tries the language's manual in every folder, then the English one in every folder. Folders
// end in '/'. exists is the file test (the file system's by default).
ManualLookup FindManual(const std::vector<std::string>& folders, const std::string& languageCode,
                        const std::function<bool(const std::string&)>& exists = {});

// The folders a manual is looked for in: the program's data folders (support/DataFiles.h: beside
// the program, ../share/flowmere/, the XDG data folders).
std::vector<std::string> ManualFolders(const std::string& programDir);

} // namespace fm
