/*
 * Builds the settings and side-file paths from the program folder, leaving the choice of folder to
 * WritableFolder.
 */
#include "core/settings/SettingsLocation.h"

#include "support/DataFiles.h"
#include "support/Paths.h"

namespace fm {

std::string ProgramDirectory() { return DirectoryOf(ProgramPath()); }

std::string ResolveSettingsPath(const std::string& explicitPath, const std::string& programDir,
                                const std::string& fileName) {
    // An explicit path is returned as given, without the file name appended.
    if (!explicitPath.empty()) return explicitPath;
    return WritableFolder(programDir, UserFolderKind::Config) + fileName;
}

std::string ResolveSideFileFolder(const std::string& programDir) {
    return WritableFolder(programDir, UserFolderKind::Cache);
}

} // namespace fm
