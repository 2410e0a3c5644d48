#pragma once
// Where the program keeps its settings and side files (the folder rules are in support/DataFiles.h).
//
// Settings file: an explicit path (--settings FILE) wins; else the file beside the program when it
// runs from a writable portable folder (the build tree); else $XDG_CONFIG_HOME/flowmere/ (default
// ~/.config/flowmere/) with the same file name — always so for an installed program. Side files
// (rawpointdata.*, DEBUG.TXT): beside a writable portable program, else $XDG_CACHE_HOME/flowmere/
// (default ~/.cache/flowmere/).
#include <string>

namespace fm {

inline constexpr const char* kProgramSettingsFileName = "Flowmere.INI";

// Folder of the running program, with a trailing '/'.
std::string ProgramDirectory();

// fileName defaults to Flowmere.INI; the upgrader passes its own. The chosen folder is created
// when it is the configuration folder and missing.
std::string ResolveSettingsPath(const std::string& explicitPath, const std::string& programDir,
                                const std::string& fileName = kProgramSettingsFileName);

// Folder (with trailing '/') for side files such as rawpointdata.tmp; created when missing.
std::string ResolveSideFileFolder(const std::string& programDir);

} // namespace fm
