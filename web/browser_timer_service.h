#pragma once

#include "scene/timer.h"
#include "scene/virtual_clock.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace web {

// The moment of a timer's next tick after one due at `due` was delivered at
// `now`: one period on, or, when that too has passed (a background tab, a
// long handler), one period from now. A late timer delivers one late tick
// and goes on; it never bursts to catch up.
double nextDue(double due, double now, int interval);

// Runs the scene's timers on the browser's clock: each on its own due time,
// through setTimeout, measured with performance.now().
//
// While the page is hidden the service is paused: no timer ticks, and the
// service's clock stands still, so that on return each timer goes on with
// what was left of its period and its ticks keep their places on the clock.
//
// For tests it can start on a virtual clock instead, which moves only when
// told to, as in the script driver; goLive() then hands every running timer
// over to the browser's clock at the moment the virtual one reached.
class BrowserTimerService final : public scene::TimerService {
public:
    enum class Start { Live, Virtual };
    explicit BrowserTimerService(Start start = Start::Live);
    BrowserTimerService(const BrowserTimerService&) = delete;
    BrowserTimerService& operator=(const BrowserTimerService&) = delete;
    ~BrowserTimerService() override;

    void add(scene::Timer& timer) override;
    void start(scene::Timer& timer) override;
    void stop(scene::Timer& timer) override;
    void remove(scene::Timer& timer) override;
    std::int64_t nowMs() const override;

    // Stops every timer for good: no tick is delivered after this.
    void shutDown();

    // Holds every timer and the clock until resume(); each running timer
    // then has the rest of its period to go. Pausing twice is pausing once.
    void pause();
    void resume();
    bool paused() const { return paused_; }

    // The virtual clock the timers run on until goLive(); null after it.
    scene::VirtualClock* virtualClock() { return virtual_.get(); }
    void goLive();

    // When the timer was last started and last stopped, in milliseconds on
    // the browser's clock less the time spent paused (-1: never), and its ticks delivered so far.
    struct History {
        double startedAt = -1;
        double stoppedAt = -1;
        std::uint64_t ticks = 0;
    };
    History history(const scene::Timer& timer) const;

private:
    struct Entry {
        BrowserTimerService* service = nullptr;
        scene::Timer* timer = nullptr;
        double due = 0;
        // The pending setTimeout; 0 when none.
        long handle = 0;
        // Running, with no setTimeout while the service is paused.
        bool held = false;
        History history;
    };

    // The browser's clock less the time spent paused; still while paused.
    double now() const;
    Entry& entry(scene::Timer& timer);
    void schedule(Entry& entry, double now);
    void cancel(Entry& entry);
    static void onTimeout(void* data);
    void deliver(Entry& entry);

    std::unordered_map<const scene::Timer*, std::unique_ptr<Entry>> entries_;
    // The timers in the order they were made, in which same-time ticks go.
    std::vector<scene::Timer*> order_;
    std::unique_ptr<scene::VirtualClock> virtual_;
    // From now() to this service's clock, once live.
    double offset_ = 0;
    bool shutDown_ = false;
    bool paused_ = false;
    double pausedAt_ = 0;  // on the browser's clock
    double pausedFor_ = 0; // the time spent paused so far
};

} // namespace web
