#pragma once

#include "game/suslik.h"
#include "scene/random.h"
#include "scene/virtual_clock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

namespace game {

// A queued draw that is not below the bound of the draw that took it.
struct QueuedDrawTooLarge {
    int value;
    int bound;
    int tag; // what the value was queued with
};

// The game's random source, reseeded from a clock, with values that can be
// queued ahead of it: a draw takes the next queued value, and the generator
// only once the queue is empty.
class QueuedRandom final : public scene::Random {
public:
    explicit QueuedRandom(scene::ClockRandom::Clock clock, std::uint64_t seed = 1)
        : generator_(std::move(clock), seed)
    {
    }

    // Queues a draw; `tag` comes back in QueuedDrawTooLarge.
    void queue(int value, int tag = 0) { queued_.push_back({value, tag}); }
    std::size_t queued() const { return queued_.size(); }
    void seed(std::uint64_t value) { generator_.seed(value); }

    void reseed() override { generator_.reseed(); }
    // Throws QueuedDrawTooLarge for a queued value of `n` or more.
    int below(int n) override
    {
        if (queued_.empty())
            return generator_.below(n);
        const Queued next = queued_.front();
        queued_.pop_front();
        if (next.value >= n)
            throw QueuedDrawTooLarge{next.value, n, next.tag};
        return next.value;
    }

private:
    struct Queued {
        int value;
        int tag;
    };
    scene::ClockRandom generator_;
    std::deque<Queued> queued_;
};

// Form1 without a window: its timers on a virtual clock that moves only when
// told to, its random source reseeded from that clock, captions measured by
// `textWidth` (an estimate when null). exit1 only records that it was asked.
// The script driver, the soak, the tests and the benchmarks all run this.
struct HeadlessGame {
    explicit HeadlessGame(std::uint64_t seed = 1, std::function<int(std::string_view)> textWidth = {})
        : random([this] { return clock.nowMs(); }, seed), platform{clock, random, std::move(textWidth),
                                                                   [this] { terminated = true; }}
    {
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    scene::VirtualClock clock;
    QueuedRandom random;
    bool terminated = false;
    scene::Platform platform;
    TForm1 form{platform};
};

} // namespace game
