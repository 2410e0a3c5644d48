#pragma once
// Serves one end of a pseudo-terminal pair for a stand-in device: the program under test opens
// the other end (printed path) as its serial port. The stand-in keeps that end open itself too,
// so programs can come and go without hanging up the line. Output can be paced like a real line.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/SerialPort.h"

namespace standin {

inline int64_t steadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class PtyServer {
public:
    ~PtyServer() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }

    // 0 = unpaced; else bytes per second of the simulated line (baud / 10) in both directions:
    // output is sent no faster, and an answer never leaves before the bytes it answers would
    // have crossed the line.
    double bytesPerSecond = 0;

    bool open(int baud, std::string& error) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            error = std::string("pseudo-terminal: ") + std::strerror(errno);
            return false;
        }
        char name[128];
        if (ptsname_r(master_, name, sizeof name) != 0) {
            error = std::string("ptsname: ") + std::strerror(errno);
            return false;
        }
        path_ = name;
        slave_ = ::open(name, O_RDWR | O_NOCTTY);
        // Raw from the start: no echo, no line editing, whatever the program does later.
        if (slave_ < 0 || !fm::makeRawSerial(slave_, baud)) {
            error = path_ + ": " + std::strerror(errno);
            return false;
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        return true;
    }

    const std::string& path() const { return path_; }

    void send(const std::vector<uint8_t>& bytes, int delayMs = 0) {
        if (bytes.empty()) return;
        queue_.push_back({std::max<int64_t>(steadyNowMs() + delayMs, inputLineFreeAt_), bytes, 0});
    }
    // Drops what is still waiting to go out.
    void dropOutput() { queue_.clear(); }

    // Serves until endMs. onData gets what the program wrote; onTimer runs every turn and returns
    // when it wants to run next (INT64_MAX: no need).
    void serve(int64_t endMs, const std::function<void(const uint8_t*, size_t, int64_t)>& onData,
               const std::function<int64_t(int64_t)>& onTimer) {
        std::vector<uint8_t> buffer(65536);
        for (;;) {
            int64_t now = steadyNowMs();
            if (now >= endMs) return;
            int64_t wake = std::min(endMs, onTimer ? onTimer(now) : INT64_MAX);
            int64_t sendAt = pump(now);
            wake = std::min(wake, sendAt);
            pollfd p{master_, POLLIN, 0};
            if (sendAt <= now) p.events |= POLLOUT;
            int timeout = static_cast<int>(std::clamp<int64_t>(wake - now, 0, 1000));
            if (poll(&p, 1, timeout) < 0 && errno != EINTR) return;
            if (p.revents & POLLIN) {
                ssize_t n = ::read(master_, buffer.data(), buffer.size());
                if (n > 0) {
                    int64_t at = steadyNowMs();
                    if (bytesPerSecond > 0)
                        inputLineFreeAt_ = std::max(inputLineFreeAt_, at) +
                                           static_cast<int64_t>(static_cast<double>(n) * 1000.0 / bytesPerSecond);
                    onData(buffer.data(), static_cast<size_t>(n), at);
                }
            }
        }
    }

private:
    struct Out {
        int64_t notBefore;
        std::vector<uint8_t> bytes;
        size_t sent;
    };

    // Writes what may go out now; returns when something may go out next.
    int64_t pump(int64_t now) {
        while (!queue_.empty()) {
            Out& o = queue_.front();
            if (now < o.notBefore) return o.notBefore;
            size_t allowed = o.bytes.size() - o.sent;
            if (bytesPerSecond > 0) {
                if (!pacing_) {
                    pacing_ = true;
                    paceStart_ = now;
                    pacedBytes_ = 0;
                }
                double may = (static_cast<double>(now - paceStart_) + 1.0) * bytesPerSecond / 1000.0 -
                             static_cast<double>(pacedBytes_);
                if (may < 1) return now + 1;
                allowed = std::min(allowed, static_cast<size_t>(may));
            }
            ssize_t n = ::write(master_, o.bytes.data() + o.sent, allowed);
            if (n <= 0) return now + 2; // the program is not reading: try again shortly
            o.sent += static_cast<size_t>(n);
            pacedBytes_ += static_cast<size_t>(n);
            if (o.sent < o.bytes.size()) return now + 1;
            queue_.pop_front();
        }
        pacing_ = false; // an idle line starts afresh
        return INT64_MAX;
    }

    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::deque<Out> queue_;
    bool pacing_ = false;
    int64_t paceStart_ = 0;
    size_t pacedBytes_ = 0;
    int64_t inputLineFreeAt_ = 0;
};

// "1,3,5" -> {1,3,5}
inline std::vector<int> parseList(const std::string& text) {
    std::vector<int> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(',', i);
        if (j == std::string::npos) j = text.size();
        out.push_back(std::atoi(text.substr(i, j - i).c_str()));
        i = j + 1;
    }
    return out;
}

} // namespace standin
