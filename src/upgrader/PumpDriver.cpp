#include "upgrader/PumpDriver.h"

#include <QSocketNotifier>
#include <algorithm>

namespace fm::upgrader {

namespace {
// Longest sleep between two looks at the engine, even without a timer armed.
constexpr int64_t kLongestSleepMs = 1000;
// How long the notifier rests after a wake-up with nothing to read.
constexpr int64_t kRestMs = 50;
} // namespace

PumpDriver::PumpDriver(SerialPump& pump, std::function<bool()> active, QObject* parent)
    : QObject(parent), pump_(pump), active_(std::move(active)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { turn(false); });
}

PumpDriver::~PumpDriver() { stop(); }

void PumpDriver::start(int fd) {
    stop();
    running_ = true;
    if (fd >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { turn(true); });
    }
    resting_ = false;
    turn(false);
}

void PumpDriver::stop() {
    running_ = false;
    timer_.stop();
    notifier_.reset();
}

void PumpDriver::turn(bool fromNotifier) {
    if (!running_ || turning_) return;
    turning_ = true;
    if (notifier_) notifier_->setEnabled(false);
    timer_.stop();
    ++turns_;
    const size_t received = pump_.turn();
    resting_ = fromNotifier && received == 0;
    turning_ = false;
    rearm();
}

void PumpDriver::rearm() {
    if (!running_) return;
    if (!active_()) {
        stop();
        return;
    }
    if (notifier_) notifier_->setEnabled(!resting_);
    const int64_t now = pump_.clock().nowMs();
    const int64_t next = pump_.nextTimerMs();
    int64_t wait = kLongestSleepMs;
    if (next != SerialPumpClient::kNoTimer) wait = std::clamp<int64_t>(next - now, 0, kLongestSleepMs);
    // Data that comes while the notifier rests is read by the next timer turn at the latest.
    if (resting_) wait = std::min(wait, kRestMs);
    timer_.start(static_cast<int>(wait));
}

} // namespace fm::upgrader
