#include "core/settings/SettingsLocation.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "support/AtomicFile.h"
#include "support/Paths.h"

namespace fm {

namespace {
std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + fallback.
std::string xdgFolder(const char* variable, const char* fallback) {
    const char* v = std::getenv(variable);
    std::string base = (v && v[0] == '/') ? std::string(v) : JoinPath(homeDirectory(), fallback);
    return JoinPath(base, "flowmere") + "/";
}

std::string withSlash(const std::string& dir) {
    if (dir.empty()) return "./";
    return dir.back() == '/' ? dir : dir + "/";
}
} // namespace

std::string ProgramDirectory() { return DirectoryOf(ProgramPath()); }

std::string ResolveSettingsPath(const std::string& explicitPath, const std::string& programDir,
                                const std::string& fileName) {
    if (!explicitPath.empty()) return explicitPath;
    std::string beside = withSlash(programDir);
    if (directoryWritable(beside)) return beside + fileName;
    std::string config = xdgFolder("XDG_CONFIG_HOME", ".config");
    makeDirectories(config);
    return config + fileName;
}

std::string ResolveSideFileFolder(const std::string& programDir) {
    std::string beside = withSlash(programDir);
    if (directoryWritable(beside)) return beside;
    std::string cache = xdgFolder("XDG_CACHE_HOME", ".cache");
    makeDirectories(cache);
    return cache;
}

} // namespace fm
