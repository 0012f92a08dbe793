#pragma once

#include "scene/form.h"
#include "scene/random.h"
#include "scene/virtual_clock.h"

#include <string>
#include <string_view>

namespace web {

// For tests, to reach late states fast: runs the lines of a script-driver
// script that act on the game (press, key, advance, tick, random, seed) on
// the virtual clock before play starts; lines that only look (print,
// expect, png) are passed over, so that a scenario runs as it is. Values
// queued by `random` are for the script: what it leaves unused is dropped.
// Returns a message for the first line it cannot run, or nothing.
std::string runPageScript(std::string_view script, scene::Form& form, scene::VirtualClock& clock,
                          scene::QueuedRandom& random);

} // namespace web
