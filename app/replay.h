#pragma once

#include "app/desktop_game.h"
#include "game/headless_game.h"
#include "scene/virtual_clock.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdint>
#include <iosfwd>

class QEventLoop;

namespace app {

// A script for the driver played in the game's window, for watching: the
// driver's own interpreter runs it against a game on a virtual clock with
// queued draws, and waits before each moment of the script until it is due
// (the times of a recording, or the virtual times of a hand-written
// script). Keys and clicks do not reach the game meanwhile, except Alt+X,
// which ends the replay as exit1 ends the game; so does closing the window.
// Needs a QApplication.
class WindowReplay {
public:
    WindowReplay();
    WindowReplay(const WindowReplay&) = delete;
    WindowReplay& operator=(const WindowReplay&) = delete;

    DesktopGame& game() { return game_; }

    // Shows the window and plays the script read from `in` to its end, to
    // exit1, or until it is stopped. Returns the driver's exit code: 0, 1 for
    // a failed expect, 2 for a bad script, with the driver's `line N: …`
    // message on `err`.
    int run(std::istream& in, std::ostream& out, std::ostream& err);

private:
    void waitUntil(std::int64_t ms);
    void stop();

    scene::VirtualClock clock_;
    scene::QueuedRandom random_;
    bool stopped_ = false;
    QEventLoop* waiting_ = nullptr;
    DesktopGame game_;
    QElapsedTimer sinceStart_;
};

// Replays `script` in a window for main(): prints on standard output and
// error, shows a failure's message over the window before it closes, and
// returns the exit code.
int replayInWindow(const QByteArray& script);

} // namespace app
