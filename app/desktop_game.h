#pragma once

#include "desktop/form_window.h"
#include "desktop/picture_store.h"
#include "desktop/qt_timer_service.h"
#include "game/suslik.h"
#include "scene/random.h"

#include <cstdint>
#include <functional>
#include <random>

namespace app {

// The game as the desktop runs it: Qt timers, a random source reseeded from
// their clock, the embedded pictures of the game's picture set, Form1 and its
// window. exit1 ends the event loop. Needs a running QApplication.
class DesktopGame {
public:
    // `seed` starts the random source; `random`, if given, is used instead of
    // it (a benchmark's fixed draws, a recorder's).
    explicit DesktopGame(std::uint64_t seed = std::random_device{}(), scene::Random* random = nullptr);
    // The game in the window, on other timers and draws (a script's virtual
    // clock and queued values, for a replay to watch); exit1 calls `onExit`
    // instead of ending the event loop.
    DesktopGame(scene::TimerService& timers, scene::Random& random, std::function<void()> onExit);
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    game::TForm1& form() { return form1_; }
    desktop::FormWindow& window() { return window_; }
    const desktop::PictureStore& pictures() const { return pictures_; }
    desktop::QtTimerService& timers() { return timers_; }
    // Whether exit1 has asked the application to terminate.
    bool hasEnded() const { return ended_; }

private:
    DesktopGame(scene::TimerService* timers, scene::Random* random, std::uint64_t seed,
                std::function<void()> onExit);

    desktop::QtTimerService timers_;
    scene::ClockRandom random_;
    bool ended_ = false;
    std::function<void()> onExit_;
    scene::Platform platform_;
    desktop::PictureStore pictures_;
    game::TForm1 form1_;
    desktop::FormWindow window_;
};

} // namespace app
