#pragma once

#include "scene/form.h"
#include "scene/random.h"
#include "scene/virtual_clock.h"

#include <deque>
#include <string>
#include <string_view>

namespace web {

// The page's random source: the generator reseeded from the page's clock,
// and, for a test's script, values queued by its `random` lines first, as
// in the script driver.
class PageRandom final : public scene::Random {
public:
    PageRandom(scene::ClockRandom::Clock clock, std::uint64_t seed) : generator_(std::move(clock), seed) {}

    void queue(int value) { queued_.push_back(value); }
    void seed(std::uint64_t value) { generator_.seed(value); }

    void reseed() override { generator_.reseed(); }
    int below(int n) override;

private:
    scene::ClockRandom generator_;
    std::deque<int> queued_;
};

// For tests, to reach late states fast: runs the lines of a script-driver
// script that act on the game (press, key, advance, tick, random, seed) on
// the virtual clock before play starts; lines that only look (print,
// expect, png) are passed over, so that a scenario runs as it is. Returns
// a message for the first line it cannot run, or nothing.
std::string runPageScript(std::string_view script, scene::Form& form, scene::VirtualClock& clock,
                          PageRandom& random);

} // namespace web
