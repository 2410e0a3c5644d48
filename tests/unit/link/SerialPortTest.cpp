// The POSIX serial port on a pseudo-terminal pair (a pty has no modem lines: that must not stop
// it), the port list, and the pump's delivery of data and timers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "support/SerialMemory.h"
#include "support/SerialPort.h"
#include "support/SerialPump.h"

namespace {

using namespace fm;

struct Pty {
    int master = -1;
    std::string path;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        char name[128];
        if (ptsname_r(master, name, sizeof name) == 0) path = name;
    }
    ~Pty() {
        if (master >= 0) ::close(master);
    }
    void send(const std::string& s) { ASSERT_EQ(::write(master, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
    std::string receive() {
        std::string out;
        char buf[256];
        for (int i = 0; i < 50; ++i) {
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) return out.append(buf, static_cast<size_t>(n));
            usleep(10000);
        }
        return out;
    }
};

TEST(SerialPort, PseudoTerminalWorksAsAPort) {
    Pty pty;
    ASSERT_FALSE(pty.path.empty());
    PosixSerialPort port(pty.path);
    SerialSettings s;
    s.baud = 115200;
    s.interCharTimeoutMs = 50;
    s.totalTimeoutMs = 200;
    ASSERT_TRUE(port.configure(s));
    ASSERT_TRUE(port.open()) << port.lastError();
    EXPECT_TRUE(port.open()); // again: nothing happens

    // Raw: CR, LF and control bytes pass unchanged both ways.
    EXPECT_EQ(port.write(std::string("$VER\r\n\x03\x7E", 8)), 8u);
    EXPECT_EQ(pty.receive(), std::string("$VER\r\n\x03\x7E", 8));
    pty.send(std::string("a\rb\n\x11", 5));
    ASSERT_TRUE(port.waitReadable(1000));
    uint8_t buf[16];
    size_t got = port.read(buf, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), std::string("a\rb\n\x11", 5));

    // A read of more than arrives ends by its time-outs with what came.
    pty.send("xy");
    EXPECT_EQ(port.read(buf, 10), 2u);
    EXPECT_FALSE(port.waitReadable(20));

    // Another of our programs cannot take the port while it is open.
    PosixSerialPort other(pty.path);
    EXPECT_FALSE(other.open());
    EXPECT_TRUE(port.close());
    EXPECT_TRUE(other.open()) << other.lastError();
}

TEST(SerialPort, RefusesWhatIsNoPort) {
    PosixSerialPort missing("/nonexistent/ttyX");
    EXPECT_FALSE(missing.open());
    EXPECT_NE(missing.lastError().find("/nonexistent/ttyX"), std::string::npos);
    char tmpl[] = "/tmp/fm_notatty_XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ::close(fd);
    PosixSerialPort file(tmpl);
    EXPECT_FALSE(file.open());
    unlink(tmpl);
}

TEST(SerialPort, ListHasTheConfiguredPathWhenItExists) {
    Pty pty;
    std::vector<std::string> ports = listSerialPorts(pty.path);
    EXPECT_EQ(std::count(ports.begin(), ports.end(), pty.path), 1);
    ports = listSerialPorts("/dev/ttyNOPE");
    EXPECT_EQ(std::count(ports.begin(), ports.end(), "/dev/ttyNOPE"), 0);
    for (const auto& p : ports) EXPECT_EQ(p.rfind("/dev/", 0), 0u) << p;
}

// A client that records what it gets and runs one timer.
struct Recorder : SerialPumpClient {
    std::string got;
    std::vector<int64_t> ticks;
    int64_t next = kNoTimer;
    void received(const uint8_t* d, size_t n) override { got.append(reinterpret_cast<const char*>(d), n); }
    void runTimers(int64_t now) override {
        if (now >= next) {
            ticks.push_back(now);
            next = now + 100;
        }
    }
    int64_t nextTimerMs() const override { return next; }
};

TEST(SerialPump, DeliversInOrderAndRunsTimersOnTime) {
    ManualSerialClock clock(0);
    MemorySerialPort port(clock);
    port.open();
    Recorder r;
    r.next = 100;
    SerialPump pump(port, clock, r);
    port.deliver("ab", 150);
    port.deliver("cd", 150);
    port.deliver("ef", 420);
    pump.runUntil([&] { return r.got.size() >= 6; });
    EXPECT_EQ(r.got, "abcdef");
    EXPECT_EQ(clock.nowMs(), 420);
    EXPECT_EQ(r.ticks, (std::vector<int64_t>{100, 200, 300, 400}));
    pump.pauseMs(250);
    EXPECT_EQ(clock.nowMs(), 670);
    EXPECT_EQ(r.ticks.back(), 600);

    // A paced line: 10 bytes at 1000 bytes per second take 10 ms.
    port.bytesPerSecond = 1000;
    r.got.clear();
    r.next = SerialPumpClient::kNoTimer;
    int64_t t0 = clock.nowMs();
    port.deliver(std::string(10, 'z'));
    pump.runUntil([&] { return r.got.size() == 10; });
    EXPECT_EQ(clock.nowMs() - t0, 10);
}

} // namespace
