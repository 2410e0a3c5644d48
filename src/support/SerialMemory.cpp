/*
 * Simulates a serial device on a manual clock. The device side queues answers as segments in
 * incoming_, each with a start time and a per-byte pace. Reads work out from the clock how many
 * bytes of each segment have arrived. Waits move the clock to the next arrival instead of
 * sleeping, and a hang-up time caps the time that reads see.
 */
#include "support/SerialMemory.h"

#include <algorithm>
#include <cmath>

namespace fm {

bool MemorySerialPort::open() {
    if (refuseOpen) return false;
    open_ = true;
    return true;
}

void MemorySerialPort::deliver(const std::string& text, int64_t delayMs) {
    deliver(std::vector<uint8_t>(text.begin(), text.end()), delayMs);
}

void MemorySerialPort::deliver(const std::vector<uint8_t>& bytes, int64_t delayMs) {
    deliverAt(bytes, static_cast<double>(clock_.nowMs() + delayMs));
}

void MemorySerialPort::deliverAt(const std::vector<uint8_t>& bytes, double atMs) {
    if (bytes.empty()) return;
    Segment s;
    // Worked example: at 1000 bytes per second msPerByte is 1; with atMs 10 on a free line, three
    // bytes start at 11 and the line is free again at 13.
    s.msPerByte = bytesPerSecond > 0 ? 1000.0 / bytesPerSecond : 0.0;
    // A paced line sends one byte after the other: a new answer starts when the line is free.
    s.startMs = std::max(atMs, deviceLineFreeAt_) + s.msPerByte;
    s.bytes = bytes;
    deviceLineFreeAt_ = s.startMs + s.msPerByte * static_cast<double>(bytes.size() - 1);
    incoming_.push_back(std::move(s));
}

// Counts the bytes of s that have arrived by now, already taken ones included; in the example
// above, now 12.5 gives floor(1.5) + 1 = 2.
size_t MemorySerialPort::arrivedIn(const Segment& s, double now) const {
    if (now < s.startMs) return 0;
    if (s.msPerByte <= 0) return s.bytes.size();
    // The small margin keeps this in step with nextArrival() despite rounding.
    double n = std::floor((now - s.startMs) / s.msPerByte + 1e-6) + 1;
    return std::min(s.bytes.size(), static_cast<size_t>(n));
}

// Each segment starts no earlier than the previous one ends, so the first segment with untaken
// bytes holds the earliest arrival.
double MemorySerialPort::nextArrival() const {
    for (const auto& s : incoming_) {
        if (s.taken >= s.bytes.size()) continue;
        const double at = s.startMs + s.msPerByte * static_cast<double>(s.taken);
        return hangUpAtMs >= 0 && at > hangUpAtMs ? -1 : at; // nothing arrives after a hang-up
    }
    return -1;
}

void MemorySerialPort::clearBuffers() {
    ++clearCount;
    double now = static_cast<double>(clock_.nowMs());
    // What has arrived is dropped; what is still on its way arrives later as usual.
    for (auto& s : incoming_) s.taken = std::max(s.taken, arrivedIn(s, now));
    while (!incoming_.empty() && incoming_.front().taken >= incoming_.front().bytes.size())
        incoming_.pop_front();
}

size_t MemorySerialPort::write(const uint8_t* data, size_t count) {
    if (!open_ || lineLost()) return 0;
    // The budget is used up for good: once it is spent, every later write returns 0.
    size_t n = std::min(count, writeBudget);
    writeBudget -= n;
    written.insert(written.end(), data, data + n);
    double msPerByte = bytesPerSecond > 0 ? 1000.0 / bytesPerSecond : 0.0;
    // Host bytes queue behind earlier writes, so lineFreeAtMs() is the time the last byte reaches
    // the device.
    hostLineFreeAt_ = std::max(hostLineFreeAt_, static_cast<double>(clock_.nowMs())) +
                      msPerByte * static_cast<double>(n);
    if (n > 0 && onHostWrite) onHostWrite(data, n);
    return n;
}

size_t MemorySerialPort::readAvailable(uint8_t* buffer, size_t max) {
    if (!open_) return 0;
    double now = static_cast<double>(clock_.nowMs());
    // Bytes scheduled after the hang-up never count as arrived.
    if (hangUpAtMs >= 0) now = std::min(now, hangUpAtMs);
    size_t got = 0;
    while (got < max && !incoming_.empty()) {
        Segment& s = incoming_.front();
        size_t ready = arrivedIn(s, now);
        size_t take = std::min(ready - std::min(ready, s.taken), max - got);
        std::copy_n(s.bytes.begin() + static_cast<std::ptrdiff_t>(s.taken), take, buffer + got);
        s.taken += take;
        got += take;
        // A partly arrived segment stops the loop, so bytes are never read out of their delivery
        // order.
        if (s.taken < s.bytes.size()) break;
        incoming_.pop_front();
    }
    return got;
}

size_t MemorySerialPort::bytesWaiting() {
    if (!open_) return 0;
    double now = static_cast<double>(clock_.nowMs());
    if (hangUpAtMs >= 0) now = std::min(now, hangUpAtMs);
    size_t n = 0;
    for (const auto& s : incoming_) {
        size_t ready = arrivedIn(s, now);
        n += ready - std::min(ready, s.taken);
        // Later segments are not counted while an earlier one is still arriving, which matches
        // readAvailable().
        if (ready < s.bytes.size()) break;
    }
    return n;
}

bool MemorySerialPort::waitReadable(int timeoutMs) {
    if (open_ && bytesWaiting() > 0) return true;
    double next = open_ ? nextArrival() : -1;
    int64_t limit = clock_.nowMs() + std::max(timeoutMs, 0);
    if (next >= 0 && next <= static_cast<double>(limit)) {
        // The jump to ceil(next) can still fall short because of the margin in arrivedIn(), so the
        // clock then steps 1 ms at a time up to the limit.
        clock_.set(std::max(clock_.nowMs(), static_cast<int64_t>(std::ceil(next))));
        while (bytesWaiting() == 0 && clock_.nowMs() < limit) clock_.advance(1);
        return bytesWaiting() > 0;
    }
    // With nothing due in time, the whole timeout passes on the clock, as it would on a real line.
    clock_.set(limit);
    return false;
}

size_t MemorySerialPort::read(uint8_t* buffer, size_t count) {
    size_t got = 0;
    int64_t end = clock_.nowMs() + settings_.totalTimeoutMs;
    while (got < count) {
        size_t n = readAvailable(buffer + got, count - got);
        if (n > 0) {
            got += n;
            continue;
        }
        int64_t left = end - clock_.nowMs();
        if (left <= 0) break;
        // After the first byte, each further wait is also bounded by the gap allowed between two
        // bytes.
        if (got > 0) left = std::min<int64_t>(left, settings_.interCharTimeoutMs);
        if (!waitReadable(static_cast<int>(left))) break;
    }
    return got;
}

} // namespace fm
