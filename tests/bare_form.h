#pragma once

#include "scene/form.h"
#include "scene/random.h"
#include "scene/virtual_clock.h"

#include <functional>
#include <string_view>
#include <utility>

// A form with nothing of the game on it, for tests of the scene and its
// painters: its timers on a virtual clock that moves only when told to, its
// random source reseeded from that clock, captions measured by `textWidth`
// (an estimate when null).
struct BareForm {
    explicit BareForm(std::function<int(std::string_view)> textWidth = {})
        : platform{clock, random, std::move(textWidth), [] {}}
    {
    }
    BareForm(const BareForm&) = delete;
    BareForm& operator=(const BareForm&) = delete;

    scene::VirtualClock clock;
    scene::ClockRandom random{[this] { return clock.nowMs(); }};
    scene::Platform platform;
    scene::Form form{platform};
};
