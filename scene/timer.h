#pragma once

#include "scene/handler_observer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace scene {

class Timer;

// What runs the timers: a virtual clock in tests and in the script driver,
// the Qt event loop in the game.
class TimerService {
public:
    virtual ~TimerService() = default;
    // Learns of a new timer, before it is first started.
    virtual void add(Timer&) {}
    // Starts the timer's period from now, replacing any period under way.
    virtual void start(Timer& timer) = 0;
    // Cancels any tick not yet delivered.
    virtual void stop(Timer& timer) = 0;
    // Forgets the timer, which is being destroyed.
    virtual void remove(Timer& timer) { stop(timer); }
    // Milliseconds on this service's clock.
    virtual std::int64_t nowMs() const = 0;
};

// A periodic timer, created disabled with an interval of 1000 ms. Enabling a disabled timer starts its
// period; a new interval on an enabled timer restarts the period with it; on a disabled one it is only
// stored; disabling cancels a pending tick. Setting a value the timer already has changes nothing.
class Timer {
public:
    Timer(TimerService& service, std::string name, std::function<void()> onTimer);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    const std::string& Name() const { return name_; }
    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }
    void setEnabled(bool value);
    void setInterval(int value);

    // True while ticks are due: enabled with a positive interval.
    bool isRunning() const { return enabled_ && interval_ > 0; }

    // Called by the service when a tick is delivered.
    void fire();
    // Told before and after each tick handler runs; null for no one.
    void setHandlerObserver(HandlerObserver* observer) { observer_ = observer; }

private:
    void restart();

    TimerService& service_;
    std::string name_;
    std::function<void()> onTimer_;
    bool enabled_ = false;
    int interval_ = 1000;
    HandlerObserver* observer_ = nullptr;
};

} // namespace scene
