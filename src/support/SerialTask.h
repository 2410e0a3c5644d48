#pragma once
// Runs an engine operation that waits (connect, download, upload) under a front end's own event
// loop, without a nested loop and without blocking: the operation runs as a CooperativeTask, and
// while it runs, every wait of the pump hands control back after each turn instead of sleeping.
// The front end calls Service() when the port has data or when NextServiceMs() has come (a
// socket notifier and a timer in a window); Service() resumes the operation, which takes one
// more turn. Without an operation, Service() feeds what arrived to the engine and runs its
// timers (a listing that goes on after the connect, the terminal view's bytes).
//
// One operation at a time: Start() refuses a second while one runs.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "support/CooperativeTask.h"
#include "support/SerialPump.h"

namespace fm {

class SerialTaskRunner {
public:
    SerialTaskRunner(SerialPump& pump, SerialPumpClient& engine) : pump_(pump), engine_(engine) {}
    ~SerialTaskRunner();
    SerialTaskRunner(const SerialTaskRunner&) = delete;
    SerialTaskRunner& operator=(const SerialTaskRunner&) = delete;

    // Starts the operation and runs it up to its first wait. False (nothing started) while
    // another operation runs.
    bool Start(std::function<void()> operation);
    bool busy() const { return task_ != nullptr; }
    // True while the operation itself executes (for instance while it shows a modal question):
    // Service() then does nothing, and the front end should not watch the port meanwhile.
    bool executing() const { return task_ && task_->running(); }

    // Data arrived or the time came: see the header comment.
    void Service();
    // Clock time (the pump's clock) by which Service() must run even when no data arrive;
    // SerialPumpClient::kNoTimer when only data can change anything.
    int64_t NextServiceMs() const;
    // Ends the running operation at its current wait; its stack unwinds.
    void Cancel();

    // After an operation ended (finished, failed or cancelled). error holds what escaped it.
    std::function<void(std::exception_ptr error)> onFinished;

private:
    void Run(); // resumes the task and cleans up after it ended
    SerialPump& pump_;
    SerialPumpClient& engine_;
    std::unique_ptr<CooperativeTask> task_;
    std::function<void()> savedIdle_;
    int savedSlice_ = 0;
};

} // namespace fm
