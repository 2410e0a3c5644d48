#pragma once
// Drives a protocol engine: waits on the port, hands every received byte to the engine in order,
// runs the engine's timers, and lets a front end do its own work (window events, a Ctrl-C check)
// between turns. The engines call runUntil() wherever the protocol "waits".
#include <cstdint>
#include <functional>
#include <limits>

#include "support/SerialClock.h"
#include "support/SerialPort.h"

namespace fm {

class SerialPumpClient {
public:
    virtual ~SerialPumpClient() = default;
    virtual void received(const uint8_t* data, size_t count) = 0;
    // Runs the timers that are due at nowMs.
    virtual void runTimers(int64_t nowMs) = 0;
    // When runTimers must run next; kNoTimer when no timer is armed.
    virtual int64_t nextTimerMs() const = 0;
    static constexpr int64_t kNoTimer = std::numeric_limits<int64_t>::max();
};

class SerialPump {
public:
    SerialPump(SerialPort& port, SerialClock& clock, SerialPumpClient& client)
        : port_(port), clock_(clock), client_(client) {}

    // Called once per turn (at least every idleSliceMs): the GUI processes its events here.
    std::function<void()> idle;
    int idleSliceMs = 1000;
    // Sees every received byte before the engine does (a terminal view).
    std::function<void(const uint8_t*, size_t)> tap;

    // Returns when finished() is true, or once the clock has reached untilMs. Received data and
    // due timers are handled first, each turn.
    void runUntil(const std::function<bool()>& finished,
                  int64_t untilMs = SerialPumpClient::kNoTimer);
    // Returns after at least ms milliseconds, handling received data and timers meanwhile.
    void pauseMs(int64_t ms);
    // Hands over what has arrived and runs due timers, without waiting; returns the number of
    // bytes handed over. An event-driven front end calls it when the port has data and once
    // nextTimerMs() has come.
    size_t turn();
    int64_t nextTimerMs() const { return client_.nextTimerMs(); }
    // While runUntil() is in idle: the clock time by which it must run again even when nothing
    // arrives (its end or the engine's next timer). A front end that drives the engine from its
    // own event loop schedules its timer by this.
    int64_t wakeMs() const { return wakeMs_; }

    SerialClock& clock() { return clock_; }
    SerialPort& port() { return port_; }

private:
    SerialPort& port_;
    SerialClock& clock_;
    SerialPumpClient& client_;
    int64_t wakeMs_ = SerialPumpClient::kNoTimer;
};

} // namespace fm
