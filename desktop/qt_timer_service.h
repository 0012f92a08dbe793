#pragma once

#include "scene/timer.h"

#include <QTimer>

#include <memory>
#include <unordered_map>

namespace desktop {

// Runs the scene's timers as precise Qt timers on the event loop.
class QtTimerService final : public scene::TimerService {
public:
    QtTimerService() = default;
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;

    void add(scene::Timer& timer) override;
    void start(scene::Timer& timer) override;
    void stop(scene::Timer& timer) override;
    void remove(scene::Timer& timer) override;
    std::int64_t nowMs() const override;

    // Ticks delivered so far, of every timer.
    std::uint64_t ticksDelivered() const { return delivered_; }

private:
    QTimer& qtTimer(scene::Timer& timer);
    std::unordered_map<scene::Timer*, std::unique_ptr<QTimer>> timers_;
    std::uint64_t delivered_ = 0;
};

} // namespace desktop
