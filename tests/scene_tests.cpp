/*
 * Checks, with GoogleTest, the timing, change tracking and random draws that a form-based game
 * scene relies on. Time comes from a virtual clock that moves only when a test moves it, so
 * expected ticks are exact moments. The form tests share a fixture whose form reports to a
 * counting observer; they change controls, then read the marked region or the change list. Since a
 * change stays marked until the region is cleared or the changes are taken, tests clear first when
 * they want to see one change alone.
 */
#include "scene/form.h"
#include "scene/virtual_clock.h"

#include "tests/bare_form.h"
#include "tests/test_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using scene::Rect;

// ---- Timers on the virtual clock -----------------------------------------

enum class Op { Enable, Disable, SetInterval };

struct Step {
    // Absolute virtual time, not a delay after the previous step. Steps must be listed in
    // non-decreasing order, because the clock refuses to go back.
    std::int64_t at; // moment of the operation
    int timer;       // 0 or 1
    Op op;
    // Read only for SetInterval, so the other operations leave it out.
    int value = 0;
};

struct TimerCase {
    const char* behaviour;
    std::vector<Step> steps;
    // The moment itself is included: a tick due exactly at this time must be in the expected list,
    // as a@330 is in a case that ends at 330.
    std::int64_t until;
    std::vector<std::string> ticks; // "<timer>@<ms>", in delivery order
};

class TimerSemantics : public testing::TestWithParam<TimerCase> {};

TEST_P(TimerSemantics, DeliversTicksWhereThePeriodsSay)
{
    const TimerCase& c = GetParam();
    scene::VirtualClock clock;
    std::vector<std::string> ticks;
    // The creation order of a and b is part of the test: one case expects a before b when both
    // fall due at 100, although b was enabled first.
    scene::Timer a(clock, "a", [&] { ticks.push_back("a@" + std::to_string(clock.nowMs())); });
    scene::Timer b(clock, "b", [&] { ticks.push_back("b@" + std::to_string(clock.nowMs())); });
    scene::Timer* timers[] = {&a, &b};
    for (const Step& step : c.steps) {
        // Turns the absolute moment into a distance. Ticks due on the way are delivered before the
        // operation is applied; steps at the same moment advance by 0.
        clock.advance(step.at - clock.nowMs());
        scene::Timer& timer = *timers[step.timer];
        switch (step.op) {
        case Op::Enable: timer.setEnabled(true); break;
        case Op::Disable: timer.setEnabled(false); break;
        case Op::SetInterval: timer.setInterval(step.value); break;
        }
    }
    // Runs out the remaining time after the last step; with no steps at all, this is the whole
    // run.
    clock.advance(c.until - clock.nowMs());
    EXPECT_EQ(ticks, c.ticks) << c.behaviour;
}

// Expected ticks count from the last restart of the period. With interval 200 set at 50 on an
// enabled timer, ticks fall at 250 and 450; set on a disabled timer that is enabled at 100, the
// first falls at 300. Each behaviour text also forms the test's name, which GoogleTest requires to
// be unique, so no two cases may share one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerSemantics,
    testing::Values(
        TimerCase{"a new timer is disabled", {}, 5000, {}},
        TimerCase{"enabling starts the period at that moment",
                  {{0, 0, Op::SetInterval, 100}, {30, 0, Op::Enable}},
                  330,
                  {"a@130", "a@230", "a@330"}},
        TimerCase{"a new interval on an enabled timer restarts the period",
                  {{0, 0, Op::SetInterval, 100}, {0, 0, Op::Enable}, {50, 0, Op::SetInterval, 200}},
                  450,
                  {"a@250", "a@450"}},
        TimerCase{"an interval set on a disabled timer is only stored",
                  {{0, 0, Op::SetInterval, 100}, {50, 0, Op::SetInterval, 200}, {100, 0, Op::Enable}},
                  300,
                  {"a@300"}},
        TimerCase{
            "disabling cancels the pending tick",
            {{0, 0, Op::SetInterval, 100}, {0, 0, Op::Enable}, {99, 0, Op::Disable}, {150, 0, Op::Enable}},
            250,
            {"a@250"}},
        TimerCase{"setting the interval it already has changes nothing",
                  {{0, 0, Op::SetInterval, 100}, {0, 0, Op::Enable}, {50, 0, Op::SetInterval, 100}},
                  200,
                  {"a@100", "a@200"}},
        TimerCase{"enabling an enabled timer changes nothing",
                  {{0, 0, Op::SetInterval, 100}, {0, 0, Op::Enable}, {50, 0, Op::Enable}},
                  100,
                  {"a@100"}},
        TimerCase{"ticks due together go in the order the timers were created",
                  {{0, 1, Op::SetInterval, 50},
                   {0, 1, Op::Enable},
                   {0, 0, Op::SetInterval, 100},
                   {0, 0, Op::Enable}},
                  100,
                  {"b@50", "a@100", "b@100"}}),
    [](const testing::TestParamInfo<TimerCase>& info) { return testName(info.param.behaviour); });

TEST(VirtualClock, AHandlerThatRestartsItsOwnTimerMovesItsNextTick)
{
    scene::VirtualClock clock;
    std::vector<std::int64_t> ticks;
    // Captured by reference and filled in below, so it must be set before the clock moves, or the
    // first tick would go through a null pointer.
    scene::Timer* self = nullptr;
    scene::Timer timer(clock, "t", [&] {
        ticks.push_back(clock.nowMs());
        self->setInterval(self->Interval() * 2);
    });
    self = &timer;
    timer.setInterval(10);
    timer.setEnabled(true);
    clock.advance(100);
    // Each tick doubles the interval and restarts the period from that tick: 10, then 10 + 20 =
    // 30, then 30 + 40 = 70. The next would fall at 70 + 80 = 150, beyond the advance to 100.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{10, 30, 70}));
}

TEST(VirtualClock, RunUntilTickOfDeliversEarlierTicksFirstAndStopsAtADisabledTimer)
{
    scene::VirtualClock clock;
    std::vector<std::string> ticks;
    scene::Timer fast(clock, "fast", [&] { ticks.push_back("fast@" + std::to_string(clock.nowMs())); });
    scene::Timer slow(clock, "slow", [&] { ticks.push_back("slow@" + std::to_string(clock.nowMs())); });
    fast.setInterval(30);
    fast.setEnabled(true);
    slow.setInterval(100);
    slow.setEnabled(true);

    ASSERT_TRUE(clock.runUntilTickOf(slow));
    EXPECT_EQ(ticks, (std::vector<std::string>{"fast@30", "fast@60", "fast@90", "slow@100"}));
    EXPECT_EQ(clock.nowMs(), 100);

    // The fast timer is still enabled and due at 120, yet the call must fail at once without
    // delivering that tick or moving the clock.
    slow.setEnabled(false);
    EXPECT_FALSE(clock.runUntilTickOf(slow));
    EXPECT_EQ(clock.nowMs(), 100);
}

TEST(VirtualClock, TheTickLimitStopsBothTheTicksAndTheClock)
{
    scene::VirtualClock clock;
    int ticks = 0;
    scene::Timer timer(clock, "t", [&] { ++ticks; });
    timer.setInterval(1);
    timer.setEnabled(true);
    clock.setTickLimit(5);
    // Without the limit this would be a thousand million ticks. The clock must rest at 5, the
    // moment of the last tick delivered, and not run on to the requested time.
    clock.advance(1'000'000'000);
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(clock.tickLimitReached());
    EXPECT_EQ(clock.nowMs(), 5);
}

// The clock stops at its last moment instead of wrapping: a move past it is
// refused whole, and a tick that would fall due after it never comes.
TEST(VirtualClock, NeverWrapsNorGoesBack)
{
    constexpr std::int64_t last = scene::VirtualClock::maxMs;
    scene::VirtualClock clock;
    std::vector<std::int64_t> ticks;
    scene::Timer timer(clock, "t", [&] { ticks.push_back(clock.nowMs()); });
    timer.setInterval(100);

    EXPECT_FALSE(clock.advance(-1));
    EXPECT_TRUE(clock.advance(1));
    EXPECT_FALSE(clock.advance(last)) << "1 + maxMs is past the range";
    EXPECT_EQ(clock.nowMs(), 1);

    // The clock stands at 1, so this brings it to last - 200. Enabling there with interval 100
    // leaves room for exactly two ticks, at last - 100 and at last.
    ASSERT_TRUE(clock.advance(last - 201));
    timer.setEnabled(true); // next tick at last - 100
    EXPECT_TRUE(clock.advance(150));
    EXPECT_EQ(clock.nextTickOf(timer), last) << "a tick may fall on the last moment itself";
    EXPECT_TRUE(clock.advance(50));
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{last - 100, last}));
    EXPECT_EQ(clock.nowMs(), last);
    EXPECT_EQ(clock.nextTickOf(timer), -1) << "the next would fall after it";
    EXPECT_FALSE(clock.runUntilTickOf(timer));
    // At the last moment a move of 0 still succeeds, while even 1 is refused.
    EXPECT_TRUE(clock.advance(0));
    EXPECT_FALSE(clock.advance(1));
    timer.setEnabled(false);
    timer.setEnabled(true); // a period started at the last moment
    EXPECT_EQ(clock.nextTickOf(timer), -1);
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(clock.nowMs(), last);
}

TEST(VirtualClock, TheTickLimitCountsOnlyATickItHoldsBack)
{
    scene::VirtualClock clock;
    int ticks = 0;
    scene::Timer timer(clock, "t", [&] { ++ticks; });
    timer.setInterval(10);
    timer.setEnabled(true);
    clock.setTickLimit(3);
    clock.advance(30);
    EXPECT_FALSE(clock.tickLimitReached()) << "three ticks due, three allowed";
    // The fourth tick, due at 40, is the first one held back, and only that sets the flag.
    EXPECT_FALSE(clock.runUntilTickOf(timer));
    EXPECT_TRUE(clock.tickLimitReached());
    EXPECT_EQ(ticks, 3);
    // The limit counts ticks in total, not per call: three are already spent, so raising it to 4
    // allows exactly one more.
    clock.setTickLimit(4);
    EXPECT_TRUE(clock.runUntilTickOf(timer));
    EXPECT_EQ(clock.nowMs(), 40);
}

// ---- Controls and change notices -----------------------------------------

struct Recorder final : scene::FormObserver {
    // Counts notices, not changes: several changes may arrive under one notice.
    int dirtyCalls = 0;
    void sceneDirty() override { ++dirtyCalls; }
};

class SceneForm : public testing::Test {
protected:
    BareForm bare;
    // Bound to the member above, which must stay declared first because members are initialised in
    // declaration order.
    scene::Form& form = bare.form;
    Recorder recorder;
    static constexpr scene::PictureInfo face{"face", 32, 32};

    void SetUp() override { form.setObserver(&recorder); }
};

TEST_F(SceneForm, ControlsAreDrawnInTheOrderTheyGotTheFormAsParent)
{
    scene::Image& first = form.createImage("first");
    scene::Shape& second = form.createShape("second");
    scene::Image& third = form.createImage("third");
    form.setParent(third);
    form.setParent(first);
    // Creation order was first, second, third; only the order of the setParent calls counts, and a
    // control without a parent is absent.
    EXPECT_EQ(form.drawOrder(), (std::vector<scene::Control*>{&third, &first}));
    EXPECT_FALSE(second.hasParent());
    form.setParent(third); // a second time changes nothing
    EXPECT_EQ(form.drawOrder().size(), 2u);
}

TEST_F(SceneForm, AMoveMarksTheOldAndTheNewPlaceOfWhatIsDrawn)
{
    scene::Image& image = form.createImage("image"); // 105 x 105, like any new image
    image.setPicture(scene::Bitmap(face));
    form.setParent(image);
    // Drops what setting the parent marked, so that the region below comes from the move alone.
    form.clearDirty();

    // The old place {0, 0, 32, 32} and the new one {0, 1, 32, 32} overlap, so they merge into one
    // rectangle 33 high.
    image.setTop(1);
    ASSERT_EQ(form.dirty().rects().size(), 1u);
    // Only the picture's 32 x 32 is drawn, not the control's 105 x 105.
    EXPECT_EQ(form.dirty().rects().front(), (Rect{0, 0, 32, 33}));
}

TEST_F(SceneForm, ChangesThatDrawNothingMarkNothing)
{
    scene::Image& unparented = form.createImage("unparented");
    unparented.setPicture(scene::Bitmap(face));
    unparented.setLeft(50);
    scene::Image& hidden = form.createImage("hidden");
    hidden.setVisible(false);
    form.setParent(hidden);
    hidden.setPicture(scene::Bitmap(face));
    hidden.setTop(70);
    EXPECT_TRUE(form.dirty().isEmpty());
    EXPECT_EQ(recorder.dirtyCalls, 0);

    // Showing the control marks only where it stands now, at top 70. The place it left while
    // hidden was never drawn, so nothing is marked there.
    hidden.setVisible(true);
    EXPECT_EQ(form.dirty().rects(), (std::vector<Rect>{{0, 70, 32, 32}}));
}

TEST_F(SceneForm, TheObserverHearsOnceUntilTheRegionIsTaken)
{
    scene::Shape& shape = form.createShape("shape");
    form.setParent(shape);
    shape.setLeft(200);
    shape.setTop(300);
    EXPECT_EQ(recorder.dirtyCalls, 1);
    // Clearing the region arms the notice again, so the next change is reported as a second call.
    form.clearDirty();
    shape.setTop(301);
    EXPECT_EQ(recorder.dirtyCalls, 2);
}

// The form numbers its change lists in 16 bits; a control moved once and
// then left alone for as many lists as the count can hold, or about that,
// must still be listed when it moves again, by a clearing or a take alike.
TEST(ChangeList, AControlLeftAloneForManyListsIsListedAtItsNextChange)
{
    for (const bool byTake : {false, true})
        for (const int lists : {1, 65'534, 65'535, 65'536, 131'070}) {
            SCOPED_TRACE(testing::Message() << (byTake ? "taken" : "cleared") << " after " << lists);
            BareForm bare;
            scene::Form& form = bare.form;
            scene::Shape& still = form.createShape("still", {0, 0, 10, 10});
            scene::Shape& busy = form.createShape("busy", {100, 0, 10, 10});
            form.setParent(still);
            form.setParent(busy);
            std::vector<scene::Change> taken;
            // Both ways of ending a change list go through here, so the steps below are the same
            // for each.
            const auto newList = [&] {
                if (byTake)
                    form.takeChanges(taken, [](const scene::Change&) {});
                else
                    form.clearDirty();
            };
            still.setTop(1);
            newList();
            // The first list was already ended above, so starting at 1 gives exactly the wanted
            // number of lists. The remainder i % 2 alternates between 1 and 0, which makes every
            // pass a real change to the busy control.
            for (int i = 1; i < lists; ++i) {
                busy.setTop(i % 2);
                newList();
            }
            still.setTop(2);
            ASSERT_EQ(form.changes().size(), 1u);
            EXPECT_EQ(form.changes().front().control, &still);
            // The place recorded is the one held when the current list began, top 1, and not the
            // original top 0.
            EXPECT_EQ(form.changes().front().before, (Rect{0, 1, 10, 10}));
        }
}

TEST(DirtyRegion, FoldsIntoItsBoundingBoxPastItsLimit)
{
    scene::DirtyRegion region;
    // The squares are 5 wide at steps of 10, so none touch and none merge before the limit. The
    // last ends at (maxRects - 1) * 10 + 5, and the 315 expected below therefore holds only for a
    // limit of 32.
    for (int i = 0; i < int(scene::DirtyRegion::maxRects); ++i)
        region.add({i * 10, 0, 5, 5});
    EXPECT_EQ(region.rects().size(), scene::DirtyRegion::maxRects);
    region.add({0, 100, 5, 5});
    EXPECT_EQ(region.rects(), (std::vector<Rect>{{0, 0, 315, 105}}));
}

TEST(DirtyRegion, MergesOverlappingRectanglesAndIgnoresEmptyOnes)
{
    scene::DirtyRegion region;
    region.add({0, 0, 10, 10});
    region.add({5, 5, 10, 10});
    // Zero width makes this empty. If it counted, it would add a second rectangle or stretch the
    // first one.
    region.add({100, 100, 0, 10});
    EXPECT_EQ(region.rects(), (std::vector<Rect>{{0, 0, 15, 15}}));
}

TEST(Rect, WideCornersNeverWrap)
{
    const int max = std::numeric_limits<int>::max();
    // The right edge is max - 10 + 64 = max + 54, which does not fit in an int; the edges have to
    // be computed in 64 bits for the comparisons to hold.
    const Rect far{max - 10, max - 10, 64, 64};
    EXPECT_EQ(far.right(), std::int64_t{max} + 54);
    EXPECT_TRUE(far.intersects({max - 5, max - 5, 1, 1}));
    EXPECT_FALSE(far.intersects({0, 0, 100, 100}));
}

TEST_F(SceneForm, AMenuBarItemsAcceleratorIsTheLetterAfterTheAmpersand)
{
    int clicks = 0;
    // The letter is expected in upper case although the caption has a small s, and the key must
    // come with Alt: a plain S finds no command.
    scene::MenuItem& add = form.createMenuItem("add", nullptr, "&suslik+", {}, [&] { ++clicks; });
    scene::MenuItem& file = form.createMenuItem("file", nullptr, "File", {}, nullptr);
    EXPECT_EQ(add.accelerator(), 'S');
    EXPECT_EQ(file.accelerator(), 0);
    EXPECT_EQ(form.commandForKey({scene::ShortCut::alt + 'S'}), &add);
    EXPECT_EQ(form.commandForKey({'S'}), nullptr);

    add.setEnabled(false);
    EXPECT_EQ(form.commandForKey({scene::ShortCut::alt + 'S'}), nullptr) << "a disabled command takes no key";
    add.Click();
    EXPECT_EQ(clicks, 0);
    add.setEnabled(true);
    add.Click();
    EXPECT_EQ(clicks, 1);
}

TEST(ClockRandom, ReseedsInTheSameMillisecondStillDiffer)
{
    // The clock is frozen at 42, so any difference between the two draws must come from something
    // other than the time.
    scene::ClockRandom random{[] { return 42; }};
    random.reseed();
    const int first = random.below(1'000'000);
    random.reseed();
    const int second = random.below(1'000'000);
    EXPECT_NE(first, second);

    // A fresh generator repeats the first draw even though the other has reseeded twice, so what
    // sets reseeds apart is kept in each object and not shared.
    scene::ClockRandom again{[] { return 42; }};
    again.reseed();
    EXPECT_EQ(again.below(1'000'000), first) << "the same seed and clock repeat the same draws";
}

// The bounded draw on 8-bit words, for every bound and every first word:
// the accepted words give each result equally often, and the rest (fewer
// than the bound) are drawn again. The game's 32-bit draws are the same
// code on wider words.
TEST(UniformBelow, GivesEveryResultBelowTheBoundEquallyOften)
{
    for (unsigned n = 1; n <= 255; ++n) {
        std::vector<int> hits(n, 0);
        int redrawn = 0;
        // The counter is wider than 8 bits on purpose: a std::uint8_t would wrap from 255 to 0 and
        // the loop would never end.
        for (unsigned first = 0; first <= 255; ++first) {
            int calls = 0;
            // A second call means the first word was refused; 255 is
            // accepted for every bound, so it ends the draw.
            const auto next = [&] { return std::uint8_t(calls++ == 0 ? first : 255); };
            const std::uint8_t result = scene::uniformBelow(std::uint8_t(n), next);
            ASSERT_LT(result, n) << "bound " << n << ", word " << first;
            if (calls == 1)
                ++hits[result];
            else
                ++redrawn;
        }
        // For bound 100, 256 % 100 = 56 words are refused and the other 200 give each result
        // twice. For bound 64 nothing is refused and each result comes 4 times.
        EXPECT_EQ(redrawn, int(256 % n)) << "bound " << n;
        for (unsigned value = 0; value < n; ++value)
            ASSERT_EQ(hits[value], int(256 / n)) << "bound " << n << ", result " << value;
    }
}

TEST(ClockRandom, DrawsStayBelowTheBoundAndReachEveryValue)
{
    scene::VirtualClock clock;
    // With virtual time and a fixed second argument the draws are the same on every run, so the
    // count check below cannot fail by chance now and then.
    scene::ClockRandom random{[&] { return clock.nowMs(); }, 7};
    for (const int n : {1, 2, 33, 400, 480}) {
        std::vector<int> seen(std::size_t(n), 0);
        for (int i = 0; i < 200 * n; ++i) {
            if (i % 3 == 0) {
                random.reseed(); // as the rules do, between groups of draws
                // Moves the time only after the reseed, so each group of three draws starts from a
                // new moment.
                clock.advance(1);
            }
            const int value = random.below(n);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            ++seen[std::size_t(value)];
        }
        // 200 expected of each: a value missing or far off means a bias.
        for (int value = 0; value < n; ++value)
            EXPECT_GT(seen[std::size_t(value)], 100) << "bound " << n << ", value " << value;
    }
    // Too many values to count hits for, so only the range is checked at the widest bound an int
    // can hold.
    const int widest = std::numeric_limits<int>::max();
    for (int i = 0; i < 1000; ++i) {
        const int value = random.below(widest);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, widest);
    }
    // No value lies below 0, so a bound of 0 must throw instead of returning something.
    EXPECT_THROW(random.below(0), std::invalid_argument);
}

} // namespace
