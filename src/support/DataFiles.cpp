/*
 * Derives the program's data folders and its writable folder from the program's folder and the XDG
 * environment variables. DataFolders lists candidates in search order without duplicates,
 * FindDataFile returns the first folder holding the file, and WritableFolder prefers a writable
 * portable folder, otherwise creating and returning the user folder.
 */
#include "support/DataFiles.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "support/AtomicFile.h"
#include "support/Paths.h"

namespace fm {

namespace {
std::string withSlash(std::string dir) {
    // An empty folder means the current directory.
    if (dir.empty()) return "./";
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string homeDirectory() {
    // An unset or empty HOME falls back to the password database, then to /tmp.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + fallback.
std::string xdgBase(const char* variable, const char* fallback) {
    const char* v = std::getenv(variable);
    return (v && v[0] == '/') ? std::string(v) : JoinPath(homeDirectory(), fallback);
}

std::string dataFolderIn(const std::string& base) { return withSlash(JoinPath(base, kDataFolderName)); }
} // namespace

bool InstalledLayout(const std::string& programDir) {
    return directoryExists(withSlash(programDir) + "../share/" + kDataFolderName);
}

std::vector<std::string> DataFolders(const std::string& programDir) {
    std::vector<std::string> folders;
    auto add = [&](std::string folder) {
        // Duplicates are found by exact string comparison, so one folder spelled two ways ("/a/"
        // and "/a/./") is kept twice.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    };
    const std::string beside = withSlash(programDir);
    add(beside);
    add(beside + "../share/" + kDataFolderName + "/");
    add(dataFolderIn(xdgBase("XDG_DATA_HOME", ".local/share")));
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = (dirs && *dirs) ? dirs : "/usr/local/share/:/usr/share/";
    size_t start = 0;
    // The <= lets the loop visit a trailing empty entry, which is then skipped like any empty or
    // relative one; e.g. "/opt/share::rel" adds only /opt/share/flowmere/.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string entry = list.substr(start, end - start);
        if (!entry.empty() && entry[0] == '/') add(dataFolderIn(entry));
        start = end + 1;
    }
    return folders;
}

std::string FindDataFile(const std::string& name, const std::string& programDir) {
    for (const auto& folder : DataFolders(programDir))
        if (fileExists(folder + name)) return folder + name;
    return {};
}

std::string UserFolder(UserFolderKind kind) {
    switch (kind) {
    case UserFolderKind::Config: return dataFolderIn(xdgBase("XDG_CONFIG_HOME", ".config"));
    case UserFolderKind::Cache: return dataFolderIn(xdgBase("XDG_CACHE_HOME", ".cache"));
    // Data falls through to the return after the switch, so every kind, and any other value,
    // yields a folder.
    case UserFolderKind::Data: break;
    }
    return dataFolderIn(xdgBase("XDG_DATA_HOME", ".local/share"));
}

std::string WritableFolder(const std::string& programDir, UserFolderKind kind) {
    const std::string beside = withSlash(programDir);
    // An installed tree is rejected before writability is tested, so a writable install never gets
    // files beside the program.
    if (!InstalledLayout(beside) && directoryWritable(beside)) return beside;
    std::string folder = UserFolder(kind);
    makeDirectories(folder);
    return folder;
}

} // namespace fm
