#pragma once

#include "scene/bitmap.h"
#include "scene/form.h"
#include "scene/random.h"
#include "scene/virtual_clock.h"
#include "web/browser_timer_service.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace web {

// Makes the game's form on the platform the page gives it.
using FormMaker = std::function<std::unique_ptr<scene::Form>(scene::Platform&)>;

// Runs a script against the form on the virtual clock, its draws queued in
// `random`; returns the message of the line it stopped at, or nothing.
using ScriptRunner = std::function<std::string(std::string_view script, scene::VirtualClock& clock,
                                               scene::QueuedRandom& random)>;

// How the game starts: at once on the browser's clock; after a test's
// script (?script=) run on the virtual clock, which then hands over to the
// browser's, unless the script fails; or on the virtual clock until
// goLive(), for a replay that the page's wiring steps.
struct Start {
    std::string script;
    ScriptRunner runScript;
    bool replay = false;
};

// What the page tells the player once a game is over: whether its finale
// has played to the end, and how many kills it made.
struct Outcome {
    bool over = false;
    int kills = 0;
};
using OutcomeReader = std::function<Outcome(const scene::Form&)>;

// Starts the game in the page: the browser's clock for the timers, a random
// source seeded from the browser, the form made by `makeForm`, and the page
// around it showing `pictures` (built into the page's code). The game runs
// until its form asks to terminate (exit1): then every timer stops, the form
// and all its controls are released once the running handler returns, and
// the page says that the game has ended. A script that fails shows its
// message in the page, and the game does not start. With `outcome`, the page
// offers a new game with the kill total once the game is over, and at exit1.
// While the page is hidden, the timers are paused.
void startGame(const FormMaker& makeForm, std::span<const scene::PictureInfo> pictures, const Start& start,
               OutcomeReader outcome = {});

// The form of the running game; null before it starts and once released.
const scene::Form* runningForm();
// The virtual clock and the draws of a game that has not gone live yet.
scene::VirtualClock* virtualClock();
scene::QueuedRandom* queuedRandom();
// Hands the game over to the browser's clock and lets the player's keys and
// clicks in again.
void goLive();
// When a timer of the running game last started and stopped, and its ticks.
BrowserTimerService::History timerHistory(const scene::Timer& timer);

} // namespace web
