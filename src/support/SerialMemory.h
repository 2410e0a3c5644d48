#pragma once
// An in-memory serial line on a manual clock: the seam where a simulated device sits in tests,
// fuzzing and benchmarks. The device model sees what the program writes and schedules its
// answers; waiting moves the clock straight to the next arrival, so seconds of protocol time
// pass in microseconds. Optionally paced like a real line (bytes per second in each direction).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/SerialClock.h"
#include "support/SerialPort.h"

namespace fm {

class MemorySerialPort : public SerialPort {
public:
    explicit MemorySerialPort(ManualSerialClock& clock) : clock_(clock) {}

    // --- the device side ---
    // Called for every write of the program, after the bytes were put on the line;
    // lineFreeAtMs() then tells when the last of them has reached the device.
    std::function<void(const uint8_t* data, size_t count)> onHostWrite;
    // Sends bytes to the program; they start to arrive delayMs from now (after earlier ones).
    void deliver(const std::vector<uint8_t>& bytes, int64_t delayMs = 0);
    void deliver(const std::string& text, int64_t delayMs = 0);
    // Absolute-time variant (fractional milliseconds of the manual clock).
    void deliverAt(const std::vector<uint8_t>& bytes, double atMs);
    double lineFreeAtMs() const { return hostLineFreeAt_; }
    // 0 = instant; else bytes per second on each direction of the line.
    double bytesPerSecond = 0;
    // Everything the program wrote, in order.
    std::vector<uint8_t> written;
    std::string writtenText() const { return std::string(written.begin(), written.end()); }
    // Faults.
    bool refuseOpen = false;
    size_t writeBudget = SIZE_MAX; // bytes accepted before writes come back short
    int clearCount = 0;            // how often clearBuffers() was called
    // The device hangs up at this time of the clock (< 0: never): what it sent before still
    // arrives, writes from then on fail and lineLost() is true.
    double hangUpAtMs = -1;

    // --- SerialPort ---
    void setName(const std::string& name) override { name_ = name; }
    const std::string& name() const override { return name_; }
    bool open() override;
    bool close() override {
        open_ = false;
        return true;
    }
    bool isOpen() const override { return open_; }
    bool configure(const SerialSettings& settings) override {
        settings_ = settings;
        return true;
    }
    void clearBuffers() override;
    size_t write(const uint8_t* data, size_t count) override;
    using SerialPort::write;
    size_t readAvailable(uint8_t* buffer, size_t max) override;
    size_t bytesWaiting() override;
    bool waitReadable(int timeoutMs) override;
    size_t read(uint8_t* buffer, size_t count) override;
    std::string lastError() const override { return open_ ? std::string() : "not open"; }
    bool lineLost() const override { return hangUpAtMs >= 0 && clock_.nowMs() >= hangUpAtMs; }

private:
    struct Segment {
        double startMs;  // arrival of the first byte
        double msPerByte; // 0 = all at once
        std::vector<uint8_t> bytes;
        size_t taken = 0;
    };
    size_t arrivedIn(const Segment& s, double now) const;
    double nextArrival() const; // time the next untaken byte arrives; < 0 when none queued

    ManualSerialClock& clock_;
    std::string name_ = "memory";
    bool open_ = false;
    SerialSettings settings_;
    std::deque<Segment> incoming_;
    double deviceLineFreeAt_ = 0;
    double hostLineFreeAt_ = 0;
};

} // namespace fm
