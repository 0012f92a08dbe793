/*
 * Gives each running timer one browser timeout at a time: schedule() books it, onTimeout()
 * receives it, and deliver() books the next one before it fires the timer. While virtual_ is set,
 * calls go to that clock instead and only the entries and their order are kept here. Due times are
 * measured on now(), which leaves out paused time. The browser holds raw pointers to entries, so a
 * timeout must be cancelled before its entry goes.
 */
#include "web/browser_timer_service.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>

namespace web {

double nextDue(double due, double now, int interval)
{
    // Due at 1000 with interval 100: delivered at 1030 the next is 1100, delivered at 1250 it is
    // 1350.
    const double next = due + interval;
    return next > now ? next : now + interval;
}

BrowserTimerService::BrowserTimerService(Start start)
{
    if (start == Start::Virtual)
        virtual_ = std::make_unique<scene::VirtualClock>();
}

BrowserTimerService::~BrowserTimerService() { shutDown(); }

void BrowserTimerService::goLive()
{
    if (!virtual_)
        return;
    const double now = this->now();
    const std::int64_t reached = virtual_->nowMs();
    // With 5000 reached and now at 200 the offset is 4800, so nowMs() goes on from 5000.
    offset_ = double(reached) - now;
    // Emptying virtual_ switches the service to live, while the local clock can still tell the due
    // ticks.
    const std::unique_ptr<scene::VirtualClock> clock = std::move(virtual_);
    if (shutDown_)
        return;
    for (scene::Timer* timer : order_) {
        const std::int64_t due = clock->nextTickOf(*timer);
        if (due < 0)
            continue;
        Entry& e = entry(*timer);
        e.history.startedAt = now;
        e.due = now + double(due - reached);
        schedule(e, now);
    }
}

BrowserTimerService::Entry& BrowserTimerService::entry(scene::Timer& timer)
{
    auto& slot = entries_[&timer];
    if (!slot) {
        slot = std::make_unique<Entry>(Entry{this, &timer, 0, 0, false, {}});
        // Added only together with a new entry, so order_ and entries_ hold the same timers, as
        // resume() relies on.
        order_.push_back(&timer);
    }
    return *slot;
}

void BrowserTimerService::add(scene::Timer& timer)
{
    entry(timer);
    if (virtual_)
        virtual_->add(timer);
}

void BrowserTimerService::start(scene::Timer& timer)
{
    if (virtual_) {
        entry(timer);
        virtual_->start(timer);
        return;
    }
    Entry& e = entry(timer);
    // A restart drops the pending timeout and begins a full period.
    cancel(e);
    if (shutDown_)
        return;
    const double now = this->now();
    e.history.startedAt = now;
    e.due = now + timer.Interval();
    schedule(e, now);
}

void BrowserTimerService::stop(scene::Timer& timer)
{
    if (virtual_)
        virtual_->stop(timer);
    const auto found = entries_.find(&timer);
    if (found == entries_.end())
        return;
    Entry& e = *found->second;
    // Only a running timer, pending or held, gets a new stop time.
    if (e.handle != 0 || e.held)
        e.history.stoppedAt = now();
    cancel(e);
}

void BrowserTimerService::remove(scene::Timer& timer)
{
    // Must come before the erase, which frees the entry the timeout points to.
    stop(timer);
    if (virtual_)
        virtual_->remove(timer);
    entries_.erase(&timer);
    std::erase(order_, &timer);
}

std::int64_t BrowserTimerService::nowMs() const
{
    if (virtual_)
        return virtual_->nowMs();
    return static_cast<std::int64_t>(now() + offset_);
}

// Paused at 1000 and resumed at 1600, it reads 1000 throughout and goes on from there.
double BrowserTimerService::now() const { return (paused_ ? pausedAt_ : emscripten_get_now()) - pausedFor_; }

void BrowserTimerService::pause()
{
    if (paused_ || shutDown_)
        return;
    pausedAt_ = emscripten_get_now();
    paused_ = true;
    for (auto& [timer, e] : entries_) {
        if (e->handle == 0)
            continue;
        cancel(*e);
        // Set after cancel(), which clears it.
        e->held = true;
    }
}

void BrowserTimerService::resume()
{
    if (!paused_)
        return;
    // Must grow before now() is read, or the pause would count as elapsed time.
    pausedFor_ += emscripten_get_now() - pausedAt_;
    paused_ = false;
    if (shutDown_)
        return;
    const double now = this->now();
    for (scene::Timer* timer : order_) {
        Entry& e = *entries_.at(timer);
        if (!e.held)
            continue;
        e.held = false;
        schedule(e, now);
    }
}

void BrowserTimerService::shutDown()
{
    shutDown_ = true;
    for (auto& [timer, e] : entries_)
        cancel(*e);
}

BrowserTimerService::History BrowserTimerService::history(const scene::Timer& timer) const
{
    const auto found = entries_.find(&timer);
    return found == entries_.end() ? History{} : found->second->history;
}

void BrowserTimerService::schedule(Entry& e, double now)
{
    if (paused_) {
        e.held = true;
        return;
    }
    // A due time already past gives a delay of zero.
    e.handle = emscripten_set_timeout(&BrowserTimerService::onTimeout, std::max(0.0, e.due - now), &e);
}

void BrowserTimerService::cancel(Entry& e)
{
    if (e.handle != 0)
        emscripten_clear_timeout(e.handle);
    e.handle = 0;
    e.held = false;
}

void BrowserTimerService::onTimeout(void* data)
{
    Entry& e = *static_cast<Entry*>(data);
    // This timeout is spent, so stop() must not take it for a pending one.
    e.handle = 0;
    e.service->deliver(e);
}

void BrowserTimerService::deliver(Entry& e)
{
    if (shutDown_)
        return;
    const double now = this->now();
    if (now < e.due) {
        // The browser woke us a little early: wait for the due time.
        schedule(e, now);
        return;
    }
    e.due = nextDue(e.due, now, e.timer->Interval());
    // Wait for the next tick before the handler runs, as a platform timer
    // does: a handler that stops or restarts its timer replaces this.
    schedule(e, now);
    ++e.history.ticks;
    // Comes last, as the handler may remove its timer and with it this entry.
    e.timer->fire();
}

} // namespace web
