/*
 * Simulates time by jumping from one due tick to the next. Each known timer has one entry, kept in
 * creation order; advancing picks the earliest due entry, moves the clock to it, schedules its
 * next tick and fires the timer. Handlers may change the entries, so the search starts afresh
 * after each tick.
 */
#include "scene/virtual_clock.h"

#include <algorithm>

namespace scene {

VirtualClock::Entry* VirtualClock::find(const Timer& timer)
{
    for (Entry& entry : entries_)
        if (entry.timer == &timer)
            return &entry;
    return nullptr;
}

const VirtualClock::Entry* VirtualClock::find(const Timer& timer) const
{
    return const_cast<VirtualClock*>(this)->find(timer);
}

void VirtualClock::add(Timer& timer)
{
    if (!find(timer))
        entries_.push_back({&timer, 0, false, false});
}

void VirtualClock::start(Timer& timer)
{
    add(timer);
    Entry* entry = find(timer);
    schedule(*entry);
    entry->running = true;
}

void VirtualClock::stop(Timer& timer)
{
    if (Entry* entry = find(timer))
        entry->running = false;
}

void VirtualClock::remove(Timer& timer)
{
    std::erase_if(entries_, [&](const Entry& entry) { return entry.timer == &timer; });
}

std::int64_t VirtualClock::nextTickOf(const Timer& timer) const
{
    const Entry* entry = find(timer);
    return entry && entry->running && !entry->pastRange ? entry->due : -1;
}

void VirtualClock::schedule(Entry& entry) const
{
    // A running timer has a positive interval; the check keeps the sum in range.
    const std::int64_t interval = std::max(entry.timer->Interval(), 1);
    // Compared by subtraction, since now_ + interval could overflow.
    entry.pastRange = interval > maxMs - now_;
    entry.due = entry.pastRange ? maxMs : now_ + interval;
}

VirtualClock::Entry* VirtualClock::nextDue(std::int64_t limit)
{
    Entry* next = nullptr;
    // The strict comparison leaves ties with the entry created first.
    for (Entry& entry : entries_)
        if (entry.running && !entry.pastRange && entry.due <= limit && (!next || entry.due < next->due))
            next = &entry;
    return next;
}

bool VirtualClock::holdBack()
{
    if (limit_ != 0 && delivered_ >= limit_)
        heldBack_ = true;
    return heldBack_;
}

void VirtualClock::deliver(Entry& entry)
{
    now_ = entry.due;
    ++delivered_;
    // Scheduled before the handler runs, so a stop or new interval set there is not overwritten.
    schedule(entry);
    // The handler may restart, stop or reschedule any timer, this one too.
    entry.timer->fire();
}

bool VirtualClock::advance(std::int64_t ms)
{
    if (ms < 0 || ms > maxMs - now_)
        return false;
    const std::int64_t target = now_ + ms;
    // With a 1000 ms timer started at 0, advance(2500) ticks at 1000 and 2000, then leaves the
    // clock at 2500.
    while (Entry* next = nextDue(target)) {
        if (holdBack())
            return true;
        deliver(*next);
    }
    now_ = target;
    return true;
}

bool VirtualClock::runUntilTickOf(const Timer& timer)
{
    for (;;) {
        const Entry* target = find(timer);
        if (!target || !target->running || target->pastRange)
            return false;
        if (holdBack())
            return false;
        // Never null: the target itself is due by this limit.
        Entry* next = nextDue(target->due);
        // Noted before delivery, as a handler that adds or removes timers can invalidate `next`.
        const bool isTarget = next->timer == &timer;
        deliver(*next);
        if (isTarget)
            return true;
    }
}

} // namespace scene
