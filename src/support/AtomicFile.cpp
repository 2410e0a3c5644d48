/*
 * Reads and writes whole files through POSIX calls, with writes that replace a target only once
 * its full new contents are on disk. writeFilesAtomic checks every name, then prepares every file
 * (temporary created, bytes written, flushed, permissions set) before any is renamed, then
 * finishes each one (the unnamed temporary linked to a name, closed, renamed over the target) and
 * last flushes each target's folder. Any failure discards the temporaries still pending; targets
 * renamed before a failure in the finishing loop keep their new contents. gSyncOnWrite, shared by
 * every write in the process, decides whether files and folders are flushed. readFile reads a
 * regular file up to a size limit in as few reads as it can, and the other helpers test, compare,
 * create and remove paths.
 */
#include "support/AtomicFile.h"
#include "support/SafeFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/Paths.h"

namespace fm {

namespace {
// The system's text for an errno value, used as the reason part of every error message here.
std::string reason(int err) { return std::strerror(err); }

// Loops because write may take fewer bytes than asked: for 10000 bytes a first write of 4096
// leaves 5904 for the next call; EINTR retries, any other error leaves errno in err.
bool writeAll(int fd, const char* data, size_t size, int& err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

namespace {

// A file being written: its data sits in an unnamed temporary file (O_TMPFILE) or, where the
// folder's file system has none, in a named one ".NAME.tmpXXXXXX" beside the target.
struct PendingFile {
    std::string path;
    std::string tmp; // the named temporary, once there is one
    // -1 until prepare opens the temporary; finish and discard set it back to -1, so a later
    // discard never closes it twice.
    int fd = -1;
};

// When false, neither the file nor its folder is flushed; SetSyncOnWrite changes it for every
// later write in the process.
bool gSyncOnWrite = true;

// For a target whose FileNameOf is "a.pdf" the prefix is ".a.pdf.tmp".
std::string temporaryPrefix(const std::string& path) { return "." + FileNameOf(path) + ".tmp"; }

// Removes what writes of the same target that were killed left behind: ".NAME.tmpXXXXXX".
void removeStaleTemporaries(const std::string& path) {
    const std::string dir = DirectoryOf(path);
    const std::string prefix = temporaryPrefix(path);
    // An empty DirectoryOf means the current folder; names are joined as dir + name, so there they
    // stay relative.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // Only the prefix plus exactly six characters, the length mkstemp and freshTemporaryName
        // give: with ".a.pdf.tmp" that is 16-character names, so the bare prefix or longer names
        // are kept.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) stale.push_back(name);
    }
    ::closedir(d);
    for (const auto& name : stale) {
        const std::string full = dir + name;
        struct stat st {};
        // lstat does not follow a symbolic link, so only regular files owned by the effective user
        // are unlinked.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(full.c_str());
    }
}

// A name "<prefix>XXXXXX" that does not exist yet (for linking the unnamed file).
std::string freshTemporaryName(const std::string& path) {
    static const char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The counter makes names asked for in the same process within the same second differ.
    static unsigned long long counter = 0;
    unsigned long long seed = (static_cast<unsigned long long>(::getpid()) << 32) ^
                              static_cast<unsigned long long>(::time(nullptr)) ^ (++counter * 0x9E3779B97F4A7C15ull);
    std::string name = DirectoryOf(path) + temporaryPrefix(path);
    for (int i = 0; i < 6; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // One of the 62 characters per step, taken from the seed's bits above 32; sizeof digits -
        // 1 leaves out the terminating NUL.
        name += digits[(seed >> 33) % (sizeof digits - 1)];
    }
    return name;
}

// Creates the temporary file, writes the bytes and flushes them to disk, with the permissions of
// the file it replaces (a new file gets the usual 0666 & ~umask).
bool prepare(const std::string& path, std::string_view bytes, PendingFile& p, std::string& error) {
    p.path = path;
    // Cleared first, so leftovers of killed writes do not pile up beside the target.
    removeStaleTemporaries(path);
    const std::string dir = DirectoryOf(path);
#ifdef O_TMPFILE
    // An O_TMPFILE file has no name until finish links it, so a process killed now leaves nothing;
    // 0600 holds until fchmod.
    p.fd = ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
    // Also reached where O_TMPFILE is not defined or the folder's file system refuses it: a named
    // temporary through mkstemp.
    if (p.fd < 0) {
        p.tmp = dir + temporaryPrefix(path) + "XXXXXX";
        // mkstemp writes the chosen six characters into p.tmp in place, so p.tmp then holds the
        // real name.
        p.fd = ::mkstemp(p.tmp.data());
        if (p.fd < 0) {
            // Cleared so discard does not unlink the unfilled template name.
            p.tmp.clear();
            error = "Cannot create " + path + ": " + reason(errno);
            return false;
        }
    }
    int err = 0;
    bool ok = writeAll(p.fd, bytes.data(), bytes.size(), err);
    // Flushed before the rename, so the name never points at a file whose data is not yet on disk.
    if (ok && gSyncOnWrite && ::fsync(p.fd) != 0) {
        err = errno;
        ok = false;
    }
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        // stat follows links, so this is the mode of the file the target names; 07777 keeps the
        // permission and special bits and drops the file type.
        mode = st.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is put back at once; umask 022 gives
        // 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (ok && ::fchmod(p.fd, mode) != 0) {
        err = errno;
        ok = false;
    }
    // err comes from whichever of write, fsync or fchmod failed first.
    if (!ok) error = "Cannot write " + path + ": " + reason(err);
    return ok;
}

// Gives the temporary file its place: linked under a temporary name when unnamed, then renamed
// over the target.
bool finish(PendingFile& p, std::string& error) {
    int err = 0;
    if (p.tmp.empty()) {
        // Linking the /proc/self/fd entry with AT_SYMLINK_FOLLOW gives the unnamed file a name in
        // the folder.
        const std::string proc = "/proc/self/fd/" + std::to_string(p.fd);
        // Up to 100 fresh names: EEXIST tries another, any other error stops.
        for (int attempt = 0; attempt < 100 && p.tmp.empty(); ++attempt) {
            std::string name = freshTemporaryName(p.path);
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                p.tmp = name;
            } else if (errno != EEXIST) {
                err = errno;
                break;
            }
        }
        if (p.tmp.empty()) {
            // err stays 0 only when all 100 names existed, so EEXIST is reported.
            error = "Cannot write " + p.path + ": " + reason(err ? err : EEXIST);
            return false;
        }
    }
    // A failing close still counts as a failed write; the rename is then skipped and p.tmp stays
    // for discard to unlink.
    if (::close(p.fd) != 0) err = errno;
    p.fd = -1;
    // rename within one folder replaces the target in one step: readers see the old file or the
    // new one.
    if (err == 0 && ::rename(p.tmp.c_str(), p.path.c_str()) != 0) err = errno;
    if (err != 0) {
        error = "Cannot write " + p.path + ": " + reason(err);
        return false;
    }
    // Cleared so a later discard of this entry does not unlink the name that is now the target.
    p.tmp.clear();
    return true;
}

// Does nothing for an entry never prepared or already finished (fd -1, tmp empty).
void discard(PendingFile& p) {
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
    if (!p.tmp.empty()) ::unlink(p.tmp.c_str());
    p.tmp.clear();
}

// Makes the renames durable; a failure here does not undo completed writes.
void syncFolder(const std::string& path) {
    if (!gSyncOnWrite) return;
    const std::string dir = DirectoryOf(path);
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace

void SetSyncOnWrite(bool on) { gSyncOnWrite = on; }

WriteResult writeFileAtomic(const std::string& path, std::string_view bytes) {
    // A list of one: the same checks and cleanup as writeFilesAtomic.
    return writeFilesAtomic({{path, std::string(bytes)}});
}

WriteResult writeFilesAtomic(const std::vector<std::pair<std::string, std::string>>& files) {
    WriteResult result;
    for (const auto& f : files) {
        // Checked before any temporary is made, so a nameless entry leaves nothing behind.
        if (f.first.empty()) {
            result.error = "Cannot write a file without a name";
            return result;
        }
    }
    // Entries start with fd -1 and no tmp, so discarding the ones not yet prepared does nothing.
    std::vector<PendingFile> pending(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        // Every file is written before any is renamed: a failure while writing data leaves every
        // target untouched.
        if (!prepare(files[i].first, files[i].second, pending[i], result.error)) {
            for (auto& p : pending) discard(p);
            return result;
        }
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        if (!finish(pending[i], result.error)) {
            for (auto& p : pending) discard(p);
            return result;
        }
    }
    // A folder shared by several files is flushed once for each.
    for (const auto& f : files) syncFolder(f.first);
    result.ok = true;
    return result;
}

std::optional<std::string> readFile(const std::string& path, size_t maxBytes) {
    return readFile(path, maxBytes, nullptr);
}

std::optional<std::string> readFile(const std::string& path, size_t maxBytes, ReadError* error) {
    // missing is true only for ENOENT and ENOTDIR; the type and size failures pass 0 with their
    // own text, so missing is false there.
    auto fail = [error](int err, std::string reasonText = {}) -> std::optional<std::string> {
        if (error) {
            error->missing = err == ENOENT || err == ENOTDIR;
            error->reason = reasonText.empty() ? reason(err) : reasonText;
        }
        return std::nullopt;
    };
    // The limit in whole MB: the default 268435456 gives "larger than 256 MB".
    auto tooLarge = [maxBytes] {
        return "larger than " + std::to_string(maxBytes / (1024u * 1024u)) + " MB";
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return fail(err);
    }
    // Devices, pipes and folders are refused before any read.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(0, "not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(0, tooLarge());
    }
    // Read straight into the text, one byte more than the size asked for: a read that returns the
    // whole file and less than was asked is at the end, so a file takes one read, not two (batch
    // loads of thousands of files pay for every call). A file that grew meanwhile reads on.
    const size_t expected = static_cast<size_t>(st.st_size);
    // At least 4096 bytes, so a file whose stat size is 0 still gets a buffer for its first read.
    std::string data(std::max<size_t>(expected + 1, 4096), '\0');
    size_t used = 0;
    for (;;) {
        // Doubles when full, up to maxBytes + 1, one byte past the limit so an oversized file is
        // seen; max keeps maxBytes where + 1 wraps to 0.
        if (used == data.size()) data.resize(std::min(data.size() * 2, std::max(maxBytes, maxBytes + 1)));
        const size_t asked = data.size() - used;
        ssize_t n = ::read(fd, data.data() + used, asked);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail(err);
        }
        used += static_cast<size_t>(n);
        if (used > maxBytes) {
            ::close(fd);
            return fail(0, tooLarge());
        }
        // A 1000-byte file: the first read asks 4096, gets 1000, and used equals expected, so the
        // loop ends; a file that grew meanwhile reads on until read returns 0.
        if (n == 0 || (static_cast<size_t>(n) < asked && used == expected)) break;
    }
    ::close(fd);
    data.resize(used);
    return data;
}

std::string CannotReadText(const std::string& path, const ReadError& error) {
    return "Cannot read " + path + ": " + error.reason;
}

// Empty when the file opens for reading; otherwise the system's reason.
std::string UnreadableReason(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return reason(errno);
    ::close(fd);
    return {};
}

bool fileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool directoryWritable(const std::string& dir) {
    std::string base = dir.empty() ? std::string(".") : dir;
    if (!directoryExists(base)) return false;
#ifdef O_TMPFILE
    // An unnamed file: nothing is left behind, whatever happens to the program meanwhile.
    int tfd = ::open(base.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (tfd >= 0) {
        ::close(tfd);
        return true;
    }
    // Permission or read-only errors are a definite no; any other error falls through to the
    // access check and a named probe file.
    if (errno == EACCES || errno == EROFS || errno == EPERM) return false;
#endif
    if (::access(base.c_str(), W_OK | X_OK) != 0) return false;
    std::string probe = base + (base.back() == '/' ? "" : "/") + ".flowmere-probeXXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    if (directoryExists(dir)) return true;
    // A trailing slash is dropped first, so "a/b/" takes the parent of "a/b".
    std::string parent = DirectoryOf(dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir);
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    // The parent's result is not used: the mkdir below decides the outcome.
    if (!parent.empty() && parent != dir && !directoryExists(parent)) makeDirectories(parent);
    if (::mkdir(dir.c_str(), 0777) == 0) return true;
    // A failed mkdir still counts when the folder exists by then.
    return directoryExists(dir);
}

namespace {
// The absolute path with every link resolved; for a missing file the resolved folder + its name.
std::string resolvedPath(const std::string& path) {
    // realpath with nullptr allocates the result, hence the free.
    if (char* r = ::realpath(path.c_str(), nullptr)) {
        std::string out(r);
        std::free(r);
        return out;
    }
    // For a missing file: its folder resolved, then its name appended.
    std::string dir = DirectoryOf(path);
    if (char* r = ::realpath(dir.empty() ? "." : dir.c_str(), nullptr)) {
        std::string out(r);
        std::free(r);
        return JoinPath(out, FileNameOf(path));
    }
    // Neither resolves: the path as given.
    return path;
}
} // namespace

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat sa {}, sb {};
    // Both exist: equal device and inode, so hard links match too.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolvedPath(a) == resolvedPath(b);
}

std::string OutputReplacesInput(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    // Returns the message for the first output and input pair that is the same file.
    for (const auto& out : outputs)
        for (const auto& in : inputs)
            if (SameFile(out, in))
                return "Nothing written: " + out + " is the same file as " + in + ", which the measurement is read from";
    return {};
}

bool removeFile(const std::string& path) {
    // A file already gone (ENOENT) counts as removed.
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

} // namespace fm
