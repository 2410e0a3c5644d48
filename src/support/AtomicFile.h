#pragma once
// Whole-file reading and crash-safe writing. A write goes to a temporary file in the target's
// folder, is flushed to disk and then renamed over the target, so the target is either the old
// file or the complete new one, never a truncated mix.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fm {

struct WriteResult {
    bool ok = false;
    std::string error; // empty when ok; otherwise what failed, with the path and the system reason
    explicit operator bool() const { return ok; }
};

// Writes bytes to path atomically. On failure the target is untouched and no temporary is left.
WriteResult writeFileAtomic(const std::string& path, std::string_view bytes);

// Reads a whole regular file; empty optional when it cannot be opened or read. maxBytes guards
// against reading something absurdly large (a device, a wrong file).
std::optional<std::string> readFile(const std::string& path, size_t maxBytes = 256u * 1024u * 1024u);

bool fileExists(const std::string& path);      // a regular file (or link to one)
bool directoryExists(const std::string& path);
// True when a file can be created in that folder (checked by creating and removing one).
bool directoryWritable(const std::string& dir);
// Creates the folder and its missing parents; true when it exists afterwards.
bool makeDirectories(const std::string& dir);
// Removes a file; true when it is gone afterwards (also when it was never there).
bool removeFile(const std::string& path);

// True when a and b name the same file: the same device and inode (hard links and symbolic links
// included), or the same resolved path (for a file that does not exist yet: its resolved folder
// and its name).
bool SameFile(const std::string& a, const std::string& b);

// Empty when no output is the same file as an input; otherwise the message that names both:
// "Nothing written: OUT is the same file as IN, which the measurement is read from".
std::string OutputReplacesInput(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);

} // namespace fm
