// The game's real timers on the Qt event loop: a start begins a new period,
// a stop cancels every tick not yet delivered, even one whose time has come,
// a late tick comes once, and a 1 ms timer keeps its phase. Times are read
// on a monotonic clock with tolerances for a loaded machine; the checks are
// of what ticks come and in what order, not of how fast anything runs.

#include "desktop/qt_timer_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "tests/headless_main.h"
#include "tests/test_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

namespace {

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void stall(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class RealTimers : public testing::Test {
protected:
    RealTimers() { clock.start(); }

    double nowMs() const { return double(clock.nsecsElapsed()) / 1e6; }

    desktop::QtTimerService service;
    QElapsedTimer clock;
};

// A timer B of 20 ms, and what the handler of another timer does to it: at
// once (B's period is under way) or after stalling the loop past B's time
// (B's tick has come and waits to be delivered).
struct ActionCase {
    const char* behaviour;
    bool afterBsTime;
    std::function<void(scene::Timer&)> act;
    int expectedFirstTickMs; // after the action; 0: no tick at all
};

class WhatAnotherHandlerDoes : public RealTimers, public testing::WithParamInterface<ActionCase> {};

TEST_P(WhatAnotherHandlerDoes, DecidesTheTimersNextTick)
{
    const ActionCase& c = GetParam();
    std::vector<double> bTicks;
    scene::Timer b(service, "B", [&] { bTicks.push_back(nowMs()); });
    double actedAt = -1;
    std::uint64_t deliveredWhenActed = 0;
    scene::Timer a(service, "A", [&] {
        a.setEnabled(false);
        if (c.afterBsTime)
            stall(30);
        deliveredWhenActed = service.ticksDelivered();
        actedAt = nowMs();
        c.act(b);
    });
    b.setInterval(20);
    a.setInterval(5);
    b.setEnabled(true);
    a.setEnabled(true);
    runEventLoopFor(150);

    ASSERT_GE(actedAt, 0) << "A never ticked";
    std::vector<double> after;
    std::copy_if(bTicks.begin(), bTicks.end(), std::back_inserter(after),
                 [&](double t) { return t >= actedAt; });
    if (c.expectedFirstTickMs == 0) {
        EXPECT_TRUE(after.empty()) << "B ticked " << after.front() - actedAt << " ms after its stop";
        EXPECT_EQ(service.ticksDelivered(), deliveredWhenActed) << "a tick was delivered after the stop";
        return;
    }
    ASSERT_FALSE(after.empty()) << "B never ticked after the action";
    const double first = after.front() - actedAt;
    // Never before a whole new period (a millisecond of leeway for a clock
    // that counts in whole milliseconds), but not lost either.
    EXPECT_GE(first, c.expectedFirstTickMs - 1.0);
    EXPECT_LE(first, c.expectedFirstTickMs + 50.0);
}

void restart(scene::Timer& timer)
{
    timer.setEnabled(false);
    timer.setEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhatAnotherHandlerDoes,
    testing::Values(ActionCase{"a stop cancels the period under way", false,
                               [](scene::Timer& t) { t.setEnabled(false); }, 0},
                    ActionCase{"a stop cancels a tick whose time has come", true,
                               [](scene::Timer& t) { t.setEnabled(false); }, 0},
                    ActionCase{"a restart replaces the period under way", false, restart, 20},
                    ActionCase{"a restart drops a tick whose time has come and starts afresh", true, restart,
                               20},
                    ActionCase{"a new interval replaces the period under way", false,
                               [](scene::Timer& t) { t.setInterval(45); }, 45},
                    ActionCase{"a new interval drops a tick whose time has come", true,
                               [](scene::Timer& t) { t.setInterval(45); }, 45}),
    [](const testing::TestParamInfo<ActionCase>& info) { return testName(info.param.behaviour); });

TEST_F(RealTimers, AStalledLoopGivesOneLateTickAndTheTimerGoesOn)
{
    constexpr int interval = 10;
    std::vector<double> ticks;
    double stallEnd = -1;
    scene::Timer timer(service, "T", [&] {
        ticks.push_back(nowMs());
        if (ticks.size() == 2) {
            stall(10 * interval);
            stallEnd = nowMs();
        }
    });
    timer.setInterval(interval);
    timer.setEnabled(true);
    runEventLoopFor(16 * interval);

    ASSERT_GE(stallEnd, 0) << "the timer did not tick twice";
    std::vector<double> after;
    std::copy_if(ticks.begin(), ticks.end(), std::back_inserter(after),
                 [&](double t) { return t >= stallEnd; });
    ASSERT_FALSE(after.empty()) << "no tick after the stall";
    // The late tick comes at once, not a period later...
    EXPECT_LT(after.front() - stallEnd, interval);
    // ... and does not bring back the ten periods that went by: within the
    // first period after the stall come the late tick, the next one on time
    // and, on Windows, perhaps one more (its precise timers post an event
    // each period from a thread of their own, and one may be queued behind
    // the late tick); a burst would bring ten.
    const auto soon =
        std::count_if(after.begin(), after.end(), [&](double t) { return t < stallEnd + interval; });
    EXPECT_LE(soon, 3);
    // Then the timer goes on.
    EXPECT_GE(after.size(), 3U);
}

TEST_F(RealTimers, AHandlersOwnEventLoopGetsNoTickOfItsTimer)
{
    int depth = 0;
    int deepest = 0;
    int ticks = 0;
    scene::Timer timer(service, "T", [&] {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        if (ticks == 1)
            runEventLoopFor(30);
        --depth;
    });
    timer.setInterval(5);
    timer.setEnabled(true);
    runEventLoopFor(80);

    EXPECT_EQ(deepest, 1) << "the timer ticked inside its own handler";
    EXPECT_GE(ticks, 2) << "the timer stopped after its handler's event loop";
}

// A run of a 1 ms timer: the share of its due ticks that came, and how late
// after its own millisecond the middle tick came.
struct OneMillisecondRun {
    double delivered;
    double medianLatenessMs;
};

TEST_F(RealTimers, AOneMillisecondTimerKeepsItsPhaseAndLosesFewTicks)
{
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "Qt's own timers, used on this platform, round their waits to whole milliseconds";
#endif
    // Qt's own timers on Linux wake late by the kernel's timer slack, wait
    // the rest rounded up to a whole millisecond, and so fall behind on
    // every tick: their lateness runs from 0 to 1 ms over and over (a median
    // near 0.5 ms) and about one tick in ten is lost. Here the median stays
    // near 0.1 ms even on a busy machine, which does lose ticks: an idle one
    // delivers 97 to 100 %, one running the whole test suite beside it as
    // little as 60 %. So the best of three runs of 300 ms counts, and three
    // ticks in four must come.
    const auto run = [this] {
        std::vector<double> lateness;
        const double start = nowMs();
        scene::Timer timer(service, "T", [&] {
            const double sinceStart = nowMs() - start;
            lateness.push_back(sinceStart - std::floor(sinceStart));
        });
        timer.setInterval(1);
        timer.setEnabled(true);
        runEventLoopFor(300);
        timer.setEnabled(false);
        const double due = std::floor(nowMs() - start);
        if (lateness.empty())
            return OneMillisecondRun{0, 1};
        const auto middle = lateness.begin() + std::ssize(lateness) / 2;
        std::nth_element(lateness.begin(), middle, lateness.end());
        return OneMillisecondRun{double(lateness.size()) / due, *middle};
    };
    const auto good = [](const OneMillisecondRun& r) {
        return r.delivered >= 0.75 && r.medianLatenessMs < 0.25;
    };
    OneMillisecondRun last{};
    for (int attempt = 0; attempt < 3 && !good(last); ++attempt)
        last = run();
    EXPECT_GE(last.delivered, 0.75);
    EXPECT_LT(last.medianLatenessMs, 0.25);
}

} // namespace

int main(int argc, char** argv) { return runHeadless<QApplication>(argc, argv); }
