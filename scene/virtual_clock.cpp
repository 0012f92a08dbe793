#include "scene/virtual_clock.h"

#include <algorithm>
#include <limits>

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
        entries_.push_back({&timer, 0, false});
}

void VirtualClock::start(Timer& timer)
{
    add(timer);
    Entry* entry = find(timer);
    entry->due = now_ + timer.Interval();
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
    return entry && entry->running ? entry->due : -1;
}

VirtualClock::Entry* VirtualClock::nextDue(std::int64_t limit)
{
    Entry* next = nullptr;
    for (Entry& entry : entries_)
        if (entry.running && entry.due <= limit && (!next || entry.due < next->due))
            next = &entry;
    return next;
}

void VirtualClock::deliver(Entry& entry)
{
    now_ = entry.due;
    ++delivered_;
    entry.due = now_ + entry.timer->Interval();
    // The handler may restart, stop or reschedule any timer, this one too.
    entry.timer->fire();
}

void VirtualClock::advance(std::int64_t ms)
{
    const std::int64_t target = now_ + std::max<std::int64_t>(ms, 0);
    while (Entry* next = nextDue(target)) {
        if (tickLimitReached())
            return;
        deliver(*next);
    }
    now_ = target;
}

bool VirtualClock::runUntilTickOf(const Timer& timer)
{
    for (;;) {
        const Entry* target = find(timer);
        if (!target || !target->running)
            return false;
        if (tickLimitReached())
            return false;
        Entry* next = nextDue(target->due);
        const bool isTarget = next->timer == &timer;
        deliver(*next);
        if (isTarget)
            return true;
    }
}

} // namespace scene
