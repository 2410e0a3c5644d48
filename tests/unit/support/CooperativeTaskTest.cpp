// Tasks on their own stack: order of execution across suspensions, errors, cancellation.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/CooperativeTask.h"

namespace {

using fm::CooperativeTask;

// Each Resume runs the body until its next Suspend or its end, then returns to the caller. The
// local string keeps its value between resumes, and Current is null back in the test.
TEST(CooperativeTask, RunsUntilEachSuspensionAndGoesOnWhereItStopped) {
    std::string log;
    CooperativeTask task([&] {
        std::string local = "a"; // lives on the task's own stack across suspensions
        log += local;
        CooperativeTask::Suspend();
        local += "b";
        log += local;
        EXPECT_EQ(CooperativeTask::Current() != nullptr, true);
        CooperativeTask::Suspend();
        log += "c";
    });
    EXPECT_FALSE(task.started());
    task.Resume();
    EXPECT_EQ(log, "a");
    EXPECT_FALSE(task.finished());
    EXPECT_EQ(CooperativeTask::Current(), nullptr);
    log += "|";
    task.Resume();
    EXPECT_EQ(log, "a|ab");
    task.Resume();
    EXPECT_EQ(log, "a|abc");
    EXPECT_TRUE(task.finished());
    task.Resume(); // a finished task stays finished
    EXPECT_EQ(log, "a|abc");
}

// An exception thrown in the body leaves through Resume and finishes the task. Cancel, and the
// destructor of an unfinished task, both unwind the task's stack. Locals are destroyed once, and
// nothing after the suspension runs.
TEST(CooperativeTask, ErrorsReachTheCallerAndCancellationUnwindsTheStack) {
    CooperativeTask failing([] {
        CooperativeTask::Suspend();
        throw std::runtime_error("line lost");
    });
    failing.Resume();
    EXPECT_THROW(failing.Resume(), std::runtime_error);
    EXPECT_TRUE(failing.finished());

    struct Guard {
        int& count;
        ~Guard() { ++count; }
    };
    int destroyed = 0;
    bool after = false;
    CooperativeTask cancelled([&] {
        Guard g{destroyed};
        // The loop never ends on its own, so only Cancel can finish this task.
        for (;;) CooperativeTask::Suspend();
        after = true;
    });
    cancelled.Resume();
    cancelled.Cancel();
    EXPECT_TRUE(cancelled.finished());
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(after);

    int destroyedByDestructor = 0;
    {
        CooperativeTask abandoned([&] {
            Guard g{destroyedByDestructor};
            CooperativeTask::Suspend();
        });
        abandoned.Resume();
    }
    EXPECT_EQ(destroyedByDestructor, 1);
    // Suspend outside any task does nothing.
    CooperativeTask::Suspend();
}

// Suspend inside inner returns to outer, which resumed it, not to the test. Outer's own Suspend
// then returns to the test.
TEST(CooperativeTask, ATaskCanRunAnotherInside) {
    std::string log;
    CooperativeTask inner([&] {
        log += "i1";
        CooperativeTask::Suspend();
        log += "i2";
    });
    CooperativeTask outer([&] {
        inner.Resume();
        log += "o1";
        CooperativeTask::Suspend();
        inner.Resume();
        log += "o2";
    });
    outer.Resume();
    EXPECT_EQ(log, "i1o1");
    outer.Resume();
    EXPECT_EQ(log, "i1o1i2o2");
    EXPECT_TRUE(outer.finished() && inner.finished());
}

} // namespace
