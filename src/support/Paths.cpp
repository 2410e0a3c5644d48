/*
 * Splits, joins and derives file paths as plain strings with '/' as separator, touching the file
 * system only in ProgramPath; CompanionFilePath and DeriveExportFileName build on DirectoryOf and
 * BaseName to place a measurement's related files.
 */
#include "support/Paths.h"

#include <climits>
#include <unistd.h>

namespace fm {

std::string DirectoryOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FileNameOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtensionOf(std::string_view path) {
    std::string name = FileNameOf(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    std::string out(path);
    // A dot before the last '/' belongs to a folder, so "/x.d/file" with ".INI" gives
    // "/x.d/file.INI".
    if (dot != std::string_view::npos && dot >= nameStart) out.resize(dot);
    out.append(ext);
    return out;
}

std::string JoinPath(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out.append(b);
    return out;
}

std::string BaseName(std::string_view path) {
    std::string name = FileNameOf(path);
    size_t dot = name.find('.');
    // A name such as ".profile" is kept whole.
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

std::string CompanionFilePath(std::string_view path, std::string_view ext, int measurementKind) {
    std::string dir = DirectoryOf(path);
    std::string base = BaseName(path);
    if (measurementKind == kTarvoMeasurementKind) return dir + base + "/" + base + std::string(ext);
    return dir + base + std::string(ext);
}

std::string DeriveExportFileName(std::string_view name, std::string_view ext, int measurementKind) {
    // The base is always taken from the name part: a name without '.' keeps its folder only once.
    return CompanionFilePath(name, ext, measurementKind);
}

std::string SanitizeFileName(std::string_view name) {
    // Only what follows the last '/', '\' or ':' is kept, so C:\a\b.txt becomes b.txt.
    size_t cut = name.find_last_of("/\\:");
    if (cut != std::string_view::npos) name = name.substr(cut + 1);
    std::string out;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL are dropped; bytes above 0x7F pass unchanged.
        if (u < 0x20 || u == 0x7F) continue;
        out += c;
    }
    if (out.empty() || out == "." || out == "..") return "_";
    return out;
}

std::string ProgramPath(std::string_view argv0) {
    char buf[PATH_MAX];
    // readlink adds no terminator, so one byte is kept spare and the length n is used; on failure
    // the given argv0, possibly empty, is returned.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) return std::string(buf, static_cast<size_t>(n));
    return std::string(argv0);
}

} // namespace fm
