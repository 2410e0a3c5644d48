#pragma once
// A function that runs on a stack of its own inside the calling thread and hands control back
// whenever it calls Suspend(): the caller (a window's event loop) goes on with its own work, and
// a later Resume() continues the function exactly where it stopped. Only one side runs at a time,
// so nothing is shared across threads and no locks are needed.
//
// This lets the serial engines keep their "write, then wait for the answer" procedures while a
// window drives them from its event loop: the engine's wait suspends instead of blocking.
//
// Rules: Resume() only from outside the task (never from the task itself); Suspend() only from
// inside a running task. A cancelled task unwinds its stack: its next (or current) Suspend()
// throws TaskCancelled, which the task must not swallow (it does not derive from std::exception).
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace fm {

struct TaskCancelled {};

class CooperativeTask {
public:
    explicit CooperativeTask(std::function<void()> body, size_t stackBytes = 4u << 20);
    // An unfinished task is cancelled first, so the objects on its stack are destroyed.
    ~CooperativeTask();
    CooperativeTask(const CooperativeTask&) = delete;
    CooperativeTask& operator=(const CooperativeTask&) = delete;

    // Runs the body until it suspends or ends. An exception that escapes the body (other than
    // TaskCancelled) is rethrown here, once.
    void Resume();
    // Ends the task: a suspended task is resumed and unwinds at once; a running one unwinds at
    // its next Suspend().
    void Cancel();

    bool started() const { return started_; }
    bool finished() const { return finished_; }
    // True while the body executes (also while it shows a modal window of its own).
    bool running() const { return running_; }
    bool cancelled() const { return cancelled_; }

    // From inside a task: back to the caller of Resume(). Throws TaskCancelled when the task was
    // cancelled.
    static void Suspend();
    // The task whose body is executing now, if any.
    static CooperativeTask* Current();

private:
    struct Context;
    static void Entry(unsigned low, unsigned high);
    void SwitchIn();
    void SwitchOut(bool ending);

    std::function<void()> body_;
    std::unique_ptr<Context> context_;
    std::exception_ptr error_;
    CooperativeTask* outer_ = nullptr;
    bool started_ = false;
    bool finished_ = false;
    bool running_ = false;
    bool cancelled_ = false;
};

} // namespace fm
