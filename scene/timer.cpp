/*
 * Passes a timer's settings on to its service, which calls back through fire() when a tick is due.
 */
#include "scene/timer.h"

#include <utility>

namespace scene {

Timer::Timer(TimerService& service, std::string name, std::function<void()> onTimer)
    : service_(service), name_(std::move(name)), onTimer_(std::move(onTimer))
{
    service_.add(*this);
}

Timer::~Timer() { service_.remove(*this); }

void Timer::restart()
{
    // An enabled timer given interval 0 is stopped here; a later positive interval starts it
    // again.
    if (isRunning())
        service_.start(*this);
    else
        service_.stop(*this);
}

void Timer::setEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    restart();
}

void Timer::setInterval(int value)
{
    if (value == interval_)
        return;
    interval_ = value;
    if (enabled_)
        restart();
}

void Timer::fire()
{
    // A tick that arrives after disabling is dropped.
    if (!isRunning() || !onTimer_)
        return;
    HandlerObserver* const observer = observer_;
    if (!observer) {
        onTimer_();
        return;
    }
    observer->ticking(*this);
    onTimer_();
    observer->handled();
}

} // namespace scene
