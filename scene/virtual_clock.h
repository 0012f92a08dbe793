#pragma once

#include "scene/timer.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace scene {

// A clock that moves only when told to, delivering every tick that falls due
// on the way in time order. Ticks due at the same moment go in the order in
// which the timers were created. The clock runs from 0 to maxMs and never
// wraps: a move past maxMs is refused, and a tick that would fall due after
// maxMs never comes.
class VirtualClock final : public TimerService {
public:
    // The last moment the clock can show.
    static constexpr std::int64_t maxMs = std::numeric_limits<std::int64_t>::max();

    void add(Timer& timer) override;
    void start(Timer& timer) override;
    void stop(Timer& timer) override;
    void remove(Timer& timer) override;
    std::int64_t nowMs() const override { return now_; }

    // Moves the clock on by `ms`, delivering every tick due up to then (or
    // until the tick limit holds one back). Returns false, moving nothing and
    // delivering nothing, when `ms` is negative or would take the clock past
    // maxMs.
    bool advance(std::int64_t ms);
    // Delivers ticks in order until `timer` has ticked once. Returns false,
    // delivering nothing more, when the timer is not running, when its next
    // tick would fall after maxMs, when it stops before its tick comes, or
    // when the tick limit holds a tick back.
    bool runUntilTickOf(const Timer& timer);
    // Moment of the timer's next tick; -1 when it is not running or its next
    // tick would fall after maxMs.
    std::int64_t nextTickOf(const Timer& timer) const;

    // Ticks delivered so far.
    std::uint64_t ticksDelivered() const { return delivered_; }
    // Holds back every tick, and the clock with it, once `limit` ticks have
    // been delivered in all (0: no limit).
    void setTickLimit(std::uint64_t limit)
    {
        limit_ = limit;
        heldBack_ = false;
    }
    // Whether a tick fell due that the limit held back, since the limit was set.
    bool tickLimitReached() const { return heldBack_; }

private:
    struct Entry {
        Timer* timer;
        std::int64_t due; // while running and not pastRange
        bool running;
        bool pastRange; // the next tick would fall after maxMs
    };

    Entry* find(const Timer& timer);
    const Entry* find(const Timer& timer) const;
    // Sets the entry's next tick one interval from now, or past the range.
    void schedule(Entry& entry) const;
    // The entry of the next tick due at or before `limit`; null if none.
    Entry* nextDue(std::int64_t limit);
    // True, and the tick is held back, when the limit allows no more ticks.
    bool holdBack();
    void deliver(Entry& entry);

    std::int64_t now_ = 0;
    std::uint64_t delivered_ = 0;
    std::uint64_t limit_ = 0;
    bool heldBack_ = false;
    std::vector<Entry> entries_;
};

} // namespace scene
