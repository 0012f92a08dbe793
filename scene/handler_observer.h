#pragma once

namespace scene {

class MenuItem;
class Timer;

// Told around every event handler that runs: a menu command's click or a
// timer's tick. A recorder writes the game down from here; a replay paces
// itself. Without one, nothing is told.
class HandlerObserver {
public:
    virtual ~HandlerObserver() = default;
    // The item's click handler is about to run.
    virtual void clicking(MenuItem&) {}
    // The timer's tick handler is about to run.
    virtual void ticking(Timer&) {}
    // The handler just announced has returned.
    virtual void handled() {}
};

} // namespace scene
