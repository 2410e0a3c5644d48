#include "support/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace fm {

namespace {

speed_t speedFor(int baud) {
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

bool makeRawSerial(int fd, int baud) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE | CRTSCTS | HUPCL);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    speed_t speed = speedFor(baud);
    if (speed == 0) {
        errno = EINVAL;
        return false;
    }
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) return false;
    // Hold DTR and RTS inactive. A pseudo-terminal has no modem lines and answers ENOTTY (or
    // EINVAL on some kernels): nothing to hold there.
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (ioctl(fd, TIOCMBIC, &lines) != 0 && errno != ENOTTY && errno != EINVAL) return false;
    return true;
}

PosixSerialPort::~PosixSerialPort() { close(); }

bool PosixSerialPort::open() {
    if (fd_ >= 0) return true;
    error_.clear();
    lost_ = false;
    int fd = ::open(name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = errnoText(name_.c_str());
        return false;
    }
    if (!isatty(fd)) {
        ::close(fd);
        error_ = name_ + ": not a serial port";
        return false;
    }
    // Another of our programs holding the port must not be disturbed (the upgrader and the
    // connect window can name the same one). An advisory lock: it works for every user.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error_ = name_ + ": in use by another program";
        ::close(fd);
        return false;
    }
    fd_ = fd;
    if (!apply()) {
        std::string keep = error_;
        close();
        error_ = keep;
        return false;
    }
    return true;
}

bool PosixSerialPort::close() {
    if (fd_ < 0) return true;
    int r = ::close(fd_); // also releases the lock
    fd_ = -1;
    if (r != 0) error_ = errnoText(name_.c_str());
    return r == 0;
}

bool PosixSerialPort::configure(const SerialSettings& settings) {
    settings_ = settings;
    return fd_ < 0 || apply();
}

bool PosixSerialPort::apply() {
    if (!makeRawSerial(fd_, settings_.baud)) {
        error_ = errnoText(name_.c_str());
        return false;
    }
    return true;
}

void PosixSerialPort::clearBuffers() {
    if (fd_ >= 0) tcflush(fd_, TCIOFLUSH);
}

size_t PosixSerialPort::write(const uint8_t* data, size_t count) {
    if (fd_ < 0) return 0;
    size_t done = 0;
    // The descriptor is non-blocking: wait for room, but never for ever (a stuck line gives a
    // short write after a few seconds instead of a hang).
    int64_t giveUp = steadyMs() + 5000;
    while (done < count) {
        ssize_t n = ::write(fd_, data + done, count - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            error_ = errnoText(name_.c_str());
            lost_ = true;
            break;
        }
        int64_t left = giveUp - steadyMs();
        if (left <= 0) {
            error_ = name_ + ": write timed out";
            break;
        }
        pollfd p{fd_, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 100)));
    }
    return done;
}

size_t PosixSerialPort::readAvailable(uint8_t* buffer, size_t max) {
    if (fd_ < 0 || max == 0) return 0;
    for (;;) {
        ssize_t n = ::read(fd_, buffer, max);
        if (n > 0) return static_cast<size_t>(n);
        if (n < 0 && errno == EINTR) continue;
        // EIO: the other end of a pseudo-terminal closed, or the device went away.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) lost_ = true;
        return 0;
    }
}

size_t PosixSerialPort::bytesWaiting() {
    if (fd_ < 0) return 0;
    int n = 0;
    if (ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<size_t>(n);
}

bool PosixSerialPort::waitReadable(int timeoutMs) {
    if (timeoutMs < 0) timeoutMs = 0;
    if (fd_ < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }
    int64_t start = steadyMs();
    pollfd p{fd_, POLLIN, 0};
    int r = poll(&p, 1, timeoutMs);
    if (r > 0 && (p.revents & POLLIN)) return true;
    if (r > 0) {
        lost_ = true;
        // Hang-up or error (the other end of a pseudo-terminal went away, an adapter was pulled):
        // poll would return at once for ever, so let the time pass here.
        int64_t left = timeoutMs - (steadyMs() - start);
        if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
    return false;
}

size_t PosixSerialPort::read(uint8_t* buffer, size_t count) {
    if (fd_ < 0) return 0;
    size_t got = 0;
    int64_t end = steadyMs() + settings_.totalTimeoutMs;
    while (got < count) {
        size_t n = readAvailable(buffer + got, count - got);
        if (n > 0) {
            got += n;
            continue;
        }
        int64_t left = end - steadyMs();
        if (left <= 0) break;
        if (got > 0) left = std::min<int64_t>(left, settings_.interCharTimeoutMs);
        if (!waitReadable(static_cast<int>(left))) break;
    }
    return got;
}

std::vector<std::string> listSerialPorts(const std::string& configuredPath) {
    std::vector<std::string> ports;
    const std::string base = "/sys/class/tty/";
    if (DIR* dir = opendir(base.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string entry = e->d_name;
            if (entry == "." || entry == "..") continue;
            struct stat st{};
            // Only ttys backed by a device are ports; virtual consoles and ptys are not.
            if (stat((base + entry + "/device").c_str(), &st) != 0) continue;
            // Legacy UART slots without hardware report the type 0.
            std::ifstream type(base + entry + "/type");
            int t = -1;
            if (type && (type >> t) && t == 0) continue;
            std::string dev = "/dev/" + entry;
            if (stat(dev.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) ports.push_back(dev);
        }
        closedir(dir);
    }
    std::sort(ports.begin(), ports.end());
    if (!configuredPath.empty() &&
        std::find(ports.begin(), ports.end(), configuredPath) == ports.end()) {
        struct stat st{};
        if (stat(configuredPath.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) ports.push_back(configuredPath);
    }
    return ports;
}

} // namespace fm
