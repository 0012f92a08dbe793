#pragma once

#include "scene/timer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace desktop {

// Runs the scene's timers on the Qt event loop, on the UI thread. A tick that
// comes late (the loop was busy) is delivered once and the period goes on in
// its own phase: never a burst of catch-up ticks. On Linux each timer is a
// timerfd, whose period the kernel keeps to the nanosecond; elsewhere a
// precise QTimer.
class QtTimerService final : public scene::TimerService {
public:
    QtTimerService();
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;
    ~QtTimerService() override;

    void add(scene::Timer& timer) override;
    void start(scene::Timer& timer) override;
    void stop(scene::Timer& timer) override;
    void remove(scene::Timer& timer) override;
    std::int64_t nowMs() const override;

    // Ticks delivered so far, of every timer.
    std::uint64_t ticksDelivered() const { return delivered_; }

private:
    // One timer's periodic ticks on the event loop.
    class Ticker;

    Ticker& ticker(scene::Timer& timer);
    std::unordered_map<scene::Timer*, std::unique_ptr<Ticker>> tickers_;
    std::uint64_t delivered_ = 0;
};

} // namespace desktop
