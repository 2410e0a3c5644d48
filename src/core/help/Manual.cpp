/*
 * Finds the manual PDF for a language among the data folders, falling back to the English manual,
 * with a replaceable existence test.
 */
#include "core/help/Manual.h"

#include "support/AtomicFile.h"
#include "support/DataFiles.h"
#include "support/Text.h"

namespace fm {

std::string ManualFileName(const std::string& languageCode) { return "FlowmereManual_" + languageCode + ".pdf"; }

ManualLookup FindManual(const std::vector<std::string>& folders, const std::string& languageCode,
                        const std::function<bool(const std::string&)>& exists) {
    // An empty exists function falls back to the file system check.
    const auto test = exists ? exists : [](const std::string& p) { return fileExists(p); };
    ManualLookup r;
    std::vector<std::string> names{ManualFileName(languageCode)};
    // The comparison ignores case, so "en" adds no second English name. The requested language is
    // tried in every folder before English, and folder and name are joined directly, so each
    // folder must end in a separator.
    if (toUpperAscii(languageCode) != "EN") names.push_back(ManualFileName("EN"));
    for (const std::string& name : names)
        for (const std::string& folder : folders) {
            r.path = folder + name;
            if (test(r.path)) {
                r.found = true;
                return r;
            }
        }
    // When nothing is found, path holds the last candidate tried, or stays empty when there are no
    // folders.
    return r;
}

std::vector<std::string> ManualFolders(const std::string& programDir) { return DataFolders(programDir); }

} // namespace fm
