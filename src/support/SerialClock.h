#pragma once
// The time base of the serial engines: milliseconds on a monotonic clock. Injected, so tests and
// simulations can run the timing rules on a clock they move themselves.
#include <chrono>
#include <cstdint>

namespace fm {

class SerialClock {
public:
    virtual ~SerialClock() = default;
    virtual int64_t nowMs() const = 0;
};

class SteadySerialClock : public SerialClock {
public:
    int64_t nowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// A clock that moves only when told to.
class ManualSerialClock : public SerialClock {
public:
    explicit ManualSerialClock(int64_t startMs = 0) : now_(startMs) {}
    int64_t nowMs() const override { return now_; }
    void advance(int64_t ms) { now_ += ms; }
    void set(int64_t ms) { now_ = ms; }

private:
    int64_t now_;
};

} // namespace fm
