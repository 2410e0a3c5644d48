#pragma once
// Where the programs find their read-only data files (LANGUAGE.INI, the language files, the user
// manuals) and where they may write files of their own — the same rules in the build tree, in a
// copied folder and installed.
//
// A program runs either from a portable folder (the build's bin/, a copied folder), with its data
// beside it, or from an installed tree: <prefix>/bin/ with the data in <prefix>/share/flowmere/.
// The installed tree is recognised by that data folder. An installed program never writes beside
// itself, even where it could (run by root, a prefix in the user's home, a DESTDIR staging tree):
// its own files go to the user's XDG folders.
//
// Data folders, searched in this order (each with a trailing '/', no folder twice):
//   1. the program's folder
//   2. <program folder>/../share/flowmere/
//   3. $XDG_DATA_HOME/flowmere/            (default ~/.local/share/flowmere/)
//   4. <each folder of $XDG_DATA_DIRS>/flowmere/  (default /usr/local/share/ and /usr/share/)
// Relative entries of the XDG variables are ignored, as the XDG rules ask.
#include <string>
#include <vector>

namespace fm {

// The folder name under the XDG folders and under <prefix>/share/.
inline constexpr const char* kDataFolderName = "flowmere";

// True when <programDir>/../share/flowmere/ exists: the program runs from an installed tree.
bool InstalledLayout(const std::string& programDir);

// The data folders of a program in search order (see above).
std::vector<std::string> DataFolders(const std::string& programDir);

// The first existing file of that name in DataFolders(programDir); "" when there is none.
std::string FindDataFile(const std::string& name, const std::string& programDir);

enum class UserFolderKind { Config, Cache, Data };

// $XDG_CONFIG_HOME/flowmere/, $XDG_CACHE_HOME/flowmere/ or $XDG_DATA_HOME/flowmere/ (an unset or
// relative variable falls back to ~/.config, ~/.cache or ~/.local/share), with a trailing '/'.
// Not created.
std::string UserFolder(UserFolderKind kind);

// The folder where a program writes its own files of that kind: beside the program when it runs
// from a portable folder that is writable, else the user folder of that kind (created when
// missing). With a trailing '/'.
std::string WritableFolder(const std::string& programDir, UserFolderKind kind);

} // namespace fm
