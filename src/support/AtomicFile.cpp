#include "support/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/Paths.h"

namespace fm {

namespace {
std::string reason(int err) { return std::strerror(err); }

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

WriteResult writeFileAtomic(const std::string& path, std::string_view bytes) {
    WriteResult result;
    if (path.empty()) {
        result.error = "Cannot write a file without a name";
        return result;
    }
    std::string dir = DirectoryOf(path);
    std::string tmpl = (dir.empty() ? std::string() : dir) + "." + FileNameOf(path) + ".tmpXXXXXX";
    std::string tmp = tmpl;
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        result.error = "Cannot create " + path + ": " + reason(errno);
        return result;
    }
    int err = 0;
    bool ok = writeAll(fd, bytes.data(), bytes.size(), err);
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (ok && ::fchmod(fd, mode) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        result.error = "Cannot write " + path + ": " + reason(err);
        return result;
    }
    // Make the rename itself durable; a failure here does not undo a completed write.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    result.ok = true;
    return result;
}

std::optional<std::string> readFile(const std::string& path, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool directoryWritable(const std::string& dir) {
    std::string base = dir.empty() ? std::string(".") : dir;
    if (!directoryExists(base)) return false;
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
    std::string parent = DirectoryOf(dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir);
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    if (!parent.empty() && parent != dir && !directoryExists(parent)) makeDirectories(parent);
    if (::mkdir(dir.c_str(), 0777) == 0) return true;
    return directoryExists(dir);
}

namespace {
// The absolute path with every link resolved; for a missing file the resolved folder + its name.
std::string resolvedPath(const std::string& path) {
    if (char* r = ::realpath(path.c_str(), nullptr)) {
        std::string out(r);
        std::free(r);
        return out;
    }
    std::string dir = DirectoryOf(path);
    if (char* r = ::realpath(dir.empty() ? "." : dir.c_str(), nullptr)) {
        std::string out(r);
        std::free(r);
        return JoinPath(out, FileNameOf(path));
    }
    return path;
}
} // namespace

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolvedPath(a) == resolvedPath(b);
}

std::string OutputReplacesInput(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    for (const auto& out : outputs)
        for (const auto& in : inputs)
            if (SameFile(out, in))
                return "Nothing written: " + out + " is the same file as " + in + ", which the measurement is read from";
    return {};
}

bool removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

} // namespace fm
