/*
 * Runs a body on its own mmap-allocated stack inside the calling thread, switching with ucontext.
 * Resume builds the task's context on its first call, records the enclosing task in a thread-local
 * and swaps in. Control comes back either through Suspend or when Entry finishes the body, storing
 * any escaping exception for Resume to rethrow. Cancellation is a flag that Suspend and Entry
 * check, so resuming a cancelled task makes it throw TaskCancelled and unwind. Under the address
 * sanitizer every switch is announced with start/finish calls so its stack tracking follows the
 * jumps.
 */
#include "support/CooperativeTask.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define FM_TASK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FM_TASK_ASAN 1
#endif
#endif
#ifdef FM_TASK_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace fm {

namespace {
// The task whose body runs on this thread now; a nested Resume saves the previous value in outer_
// and restores it, so a task may resume another task.
thread_local CooperativeTask* tCurrent = nullptr;
}

struct CooperativeTask::Context {
    ucontext_t caller{};
    ucontext_t self{};
    void* mapping = nullptr;
    size_t mappingBytes = 0;
    char* stack = nullptr;
    size_t stackBytes = 0;
    // The caller's stack, for the address sanitizer's bookkeeping of stack switches.
    const void* callerStack = nullptr;
    size_t callerStackBytes = 0;
    void* fakeStack = nullptr;

    ~Context() {
        if (mapping) munmap(mapping, mappingBytes);
    }
};

CooperativeTask::CooperativeTask(std::function<void()> body, size_t stackBytes)
    : body_(std::move(body)), context_(std::make_unique<Context>()) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages, e.g. 5000 bytes with 4096-byte pages gives 8192.
    stackBytes = (stackBytes + page - 1) / page * page;
    // One inaccessible page below the stack: an overflow faults instead of corrupting memory.
    void* m = mmap(nullptr, stackBytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (m == MAP_FAILED) throw std::runtime_error("No memory for a task stack");
    mprotect(m, page, PROT_NONE);
    context_->mapping = m;
    context_->mappingBytes = stackBytes + page;
    // The usable stack begins after the guard page, so ss_sp and ss_size never include it.
    context_->stack = static_cast<char*>(m) + page;
    context_->stackBytes = stackBytes;
}

CooperativeTask::~CooperativeTask() {
    // Only a started, suspended task has live objects on its stack; resuming it with cancelled_
    // set makes its pending Suspend throw and unwind. Exceptions are swallowed because a
    // destructor must not throw.
    if (started_ && !finished_ && !running_) {
        cancelled_ = true;
        try {
            Resume();
        } catch (...) {
        }
    }
}

CooperativeTask* CooperativeTask::Current() { return tCurrent; }

void CooperativeTask::SwitchIn() {
    Context& c = *context_;
#ifdef FM_TASK_ASAN
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, c.stack, c.stackBytes);
#endif
    swapcontext(&c.caller, &c.self);
#ifdef FM_TASK_ASAN
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
}

void CooperativeTask::SwitchOut(bool ending) {
    Context& c = *context_;
#ifdef FM_TASK_ASAN
    // A null fake-stack slot when ending tells the sanitizer this stack is being abandoned for
    // good.
    __sanitizer_start_switch_fiber(ending ? nullptr : &c.fakeStack, c.callerStack, c.callerStackBytes);
#endif
    if (ending) {
        // setcontext does not return; the task's stack is left as it is and unmapped later by
        // Context's destructor.
        setcontext(&c.caller);
        std::abort(); // not reached
    }
    swapcontext(&c.self, &c.caller);
#ifdef FM_TASK_ASAN
    // Records the resumer's stack again, since each Resume may come from a different place.
    __sanitizer_finish_switch_fiber(c.fakeStack, &c.callerStack, &c.callerStackBytes);
#endif
}

void CooperativeTask::Entry(unsigned low, unsigned high) {
    // makecontext passes only int-sized arguments, so Resume splits the pointer into two 32-bit
    // halves that are rejoined here.
    auto* task = reinterpret_cast<CooperativeTask*>((static_cast<uintptr_t>(high) << 32) | low);
#ifdef FM_TASK_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &task->context_->callerStack, &task->context_->callerStackBytes);
#endif
    try {
        // A task already cancelled when it first runs throws at once, so its body never starts.
        if (task->cancelled_) throw TaskCancelled{};
        task->body_();
    } catch (const TaskCancelled&) {
    } catch (...) {
        task->error_ = std::current_exception();
    }
    // Set before leaving so Resume's caller sees the end and any later Resume returns at once.
    task->finished_ = true;
    task->SwitchOut(true);
}

void CooperativeTask::Resume() {
    if (finished_ || running_) return;
    Context& c = *context_;
    if (!started_) {
        started_ = true;
        // uc_link stays null because Entry never returns; it leaves through setcontext.
        getcontext(&c.self);
        c.self.uc_stack.ss_sp = c.stack;
        c.self.uc_stack.ss_size = c.stackBytes;
        c.self.uc_link = nullptr;
        const auto p = reinterpret_cast<uintptr_t>(this);
        makecontext(&c.self, reinterpret_cast<void (*)()>(&CooperativeTask::Entry), 2,
                    static_cast<unsigned>(p & 0xffffffffu), static_cast<unsigned>(p >> 32));
    }
    outer_ = tCurrent;
    tCurrent = this;
    running_ = true;
    SwitchIn();
    running_ = false;
    tCurrent = outer_;
    // Cleared before rethrowing, so the exception is raised only once.
    if (error_) {
        std::exception_ptr e = error_;
        error_ = nullptr;
        std::rethrow_exception(e);
    }
}

void CooperativeTask::Cancel() {
    if (finished_) return;
    cancelled_ = true;
    // A suspended task is resumed so it unwinds now; a running one only gets the flag and throws
    // at its next Suspend.
    if (started_ && !running_) Resume();
    // A never-started task is just marked finished, so Resume will not start it.
    if (!started_) finished_ = true;
}

void CooperativeTask::Suspend() {
    CooperativeTask* task = tCurrent;
    if (!task) return;
    // Checked on both sides of the switch: a task cancelled while running throws without
    // suspending, and one cancelled while suspended throws as soon as it is resumed.
    if (task->cancelled_) throw TaskCancelled{};
    task->SwitchOut(false);
    if (task->cancelled_) throw TaskCancelled{};
}

} // namespace fm
