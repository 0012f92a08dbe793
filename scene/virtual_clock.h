#pragma once

#include "scene/timer.h"

#include <cstdint>
#include <vector>

namespace scene {

// A clock that moves only when told to, delivering every tick that falls due
// on the way in time order. Ticks due at the same moment go in the order in
// which the timers were created.
class VirtualClock final : public TimerService {
public:
    void add(Timer& timer) override;
    void start(Timer& timer) override;
    void stop(Timer& timer) override;
    void remove(Timer& timer) override;
    std::int64_t nowMs() const override { return now_; }

    // Moves the clock on by `ms`, delivering every tick due up to then.
    void advance(std::int64_t ms);
    // Delivers ticks in order until `timer` has ticked once. Returns false,
    // delivering nothing more, when the timer is not running or stops before
    // its tick comes.
    bool runUntilTickOf(const Timer& timer);
    // Moment of the timer's next tick; -1 when it is not running.
    std::int64_t nextTickOf(const Timer& timer) const;

    // Ticks delivered so far.
    std::uint64_t ticksDelivered() const { return delivered_; }
    // Stops delivering ticks, and moving the clock, once `limit` ticks have
    // been delivered in all (0: no limit).
    void setTickLimit(std::uint64_t limit) { limit_ = limit; }
    bool tickLimitReached() const { return limit_ != 0 && delivered_ >= limit_; }

private:
    struct Entry {
        Timer* timer;
        std::int64_t due;
        bool running;
    };

    Entry* find(const Timer& timer);
    const Entry* find(const Timer& timer) const;
    // The entry of the next tick due at or before `limit`; null if none.
    Entry* nextDue(std::int64_t limit);
    void deliver(Entry& entry);

    std::int64_t now_ = 0;
    std::uint64_t delivered_ = 0;
    std::uint64_t limit_ = 0;
    std::vector<Entry> entries_;
};

} // namespace scene
