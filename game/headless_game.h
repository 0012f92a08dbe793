#pragma once

#include "game/suslik.h"
#include "scene/random.h"
#include "scene/virtual_clock.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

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
    scene::QueuedRandom random;
    bool terminated = false;
    scene::Platform platform;
    TForm1 form{platform};
};

} // namespace game
