#include "support/SerialTask.h"

namespace fm {

SerialTaskRunner::~SerialTaskRunner() {
    onFinished = nullptr;
    Cancel();
}

bool SerialTaskRunner::Start(std::function<void()> operation) {
    if (task_) return false;
    task_ = std::make_unique<CooperativeTask>(std::move(operation));
    savedIdle_ = pump_.idle;
    savedSlice_ = pump_.idleSliceMs;
    // Inside the task the pump never sleeps: each turn ends in a suspension, and the front end
    // resumes it when there is something to do.
    pump_.idle = [] { CooperativeTask::Suspend(); };
    pump_.idleSliceMs = 0;
    Run();
    return true;
}

void SerialTaskRunner::Run() {
    std::exception_ptr error;
    try {
        task_->Resume();
    } catch (...) {
        error = std::current_exception();
    }
    if (!task_->finished()) return;
    task_.reset();
    pump_.idle = savedIdle_;
    pump_.idleSliceMs = savedSlice_;
    if (onFinished) onFinished(error);
}

void SerialTaskRunner::Service() {
    if (!task_) {
        pump_.turn();
        return;
    }
    if (task_->running()) return; // the operation is on screen (a modal question): later
    Run();
}

int64_t SerialTaskRunner::NextServiceMs() const {
    if (task_) return pump_.wakeMs();
    return engine_.nextTimerMs();
}

void SerialTaskRunner::Cancel() {
    if (!task_) return;
    if (task_->running()) {
        task_->Cancel(); // unwinds at its next wait
        return;
    }
    try {
        task_->Cancel();
    } catch (...) {
        // What escaped while it unwound has nobody left to tell.
    }
    task_.reset();
    pump_.idle = savedIdle_;
    pump_.idleSliceMs = savedSlice_;
    if (onFinished) onFinished(nullptr);
}

} // namespace fm
