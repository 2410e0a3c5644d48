#include "support/SerialPump.h"

#include <algorithm>

namespace fm {

size_t SerialPump::turn() {
    uint8_t buffer[4096];
    size_t total = 0;
    // Everything that has arrived goes to the engine before any check: a byte that is already
    // here is never left waiting for the next event.
    for (;;) {
        size_t n = port_.readAvailable(buffer, sizeof buffer);
        if (n == 0) break;
        if (tap) tap(buffer, n);
        client_.received(buffer, n);
        total += n;
    }
    client_.runTimers(clock_.nowMs());
    return total;
}

void SerialPump::runUntil(const std::function<bool()>& finished, int64_t untilMs) {
    for (;;) {
        turn();
        if (finished() || clock_.nowMs() >= untilMs) return;
        if (idle) {
            wakeMs_ = std::min(untilMs, client_.nextTimerMs());
            idle();
            if (finished()) return;
        }
        int64_t now = clock_.nowMs();
        int64_t wait = std::min<int64_t>(idleSliceMs, std::max<int64_t>(untilMs - now, 0));
        int64_t next = client_.nextTimerMs();
        if (next != SerialPumpClient::kNoTimer) wait = std::min(wait, std::max<int64_t>(next - now, 0));
        port_.waitReadable(static_cast<int>(wait));
    }
}

void SerialPump::pauseMs(int64_t ms) {
    runUntil([] { return false; }, clock_.nowMs() + std::max<int64_t>(ms, 0));
}

} // namespace fm
