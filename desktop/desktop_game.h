#pragma once

#include "desktop/form_window.h"
#include "desktop/picture_store.h"
#include "desktop/qt_timer_service.h"
#include "game/suslik.h"
#include "scene/form.h"

namespace desktop {

// The game as the desktop runs it: Qt timers, a random source seeded from the
// system, the embedded pictures, Form1 and its window. exit1 ends the event
// loop. Needs a running QApplication.
class DesktopGame {
public:
    DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    FormWindow& window() { return window_; }

private:
    QtTimerService timers_;
    scene::ClockRandom random_;
    scene::Platform platform_;
    PictureStore pictures_;
    game::TForm1 form1_;
    FormWindow window_;
};

} // namespace desktop
