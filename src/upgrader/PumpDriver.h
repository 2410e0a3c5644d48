#pragma once
// Drives a SerialPump from the Qt event loop, so that nothing waits in the GUI thread: a socket
// notifier on the port's descriptor turns the pump when data arrives, a single-shot timer turns it
// when the engine's next timer is due. It stops by itself once the engine is no longer active.
//
// A turn may open a modal box (an engine event); the notifier is off during a turn, so the box's
// own event loop never turns the pump again underneath it. A wake-up with nothing to read (the
// other end hung up: the descriptor stays "readable" for ever) rests the notifier for a short
// while, so a dead line never spins the GUI thread; the engine's timers go on as before.
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "support/SerialPump.h"

class QSocketNotifier;

namespace fm::upgrader {

class PumpDriver : public QObject {
public:
    // active(): whether the engine still needs turns.
    PumpDriver(SerialPump& pump, std::function<bool()> active, QObject* parent = nullptr);
    ~PumpDriver() override;

    // Watches fd (negative: timers only) and turns the pump once at once.
    void start(int fd);
    // Before the descriptor is closed outside a turn.
    void stop();
    bool running() const { return running_; }
    // Turns of the pump so far (tests).
    long turns() const { return turns_; }

private:
    void turn(bool fromNotifier);
    void rearm();

    SerialPump& pump_;
    std::function<bool()> active_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer timer_;
    bool running_ = false;
    bool turning_ = false;
    bool resting_ = false; // the notifier woke with nothing to read
    long turns_ = 0;
};

} // namespace fm::upgrader
