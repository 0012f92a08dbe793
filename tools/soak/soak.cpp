/*
 * Plays random games and compares their state with simple rules after each event. Walk::run()
 * loops over step(), which picks and carries out one action, and check(), until the wanted number
 * of events is reached or fail() has stored a message. All random choices, the seeds of new games
 * among them, come from the one generator walk_, so the order of the draws is part of what a seed
 * means. Actions go through record() into the current Game, which can write them out as a script;
 * commands must be recorded before they are clicked, because record() reads whether they are
 * enabled at that moment.
 */
#include "tools/soak/soak.h"

#include "game/counter_label.h"
#include "game/headless_game.h"
#include "script/lines.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace soak {
namespace {

// step() uses the result of findMenuItem() without a test, so each name here must exist on the
// form.
constexpr std::array<std::string_view, 18> menuItems = {
    "File1",   "exit1",      "move1",           "left1",       "right1",       "shoot1",
    "power1",  "shoot2",     "power2",          "weapon1",     "slingshot1",   "crossbow1",
    "pistol1", "plasmagun1", "rocketlauncher1", "Electrogun1", "Nuclearbomb1", "suslik1"};

// Every key that has a command, and a few that have none.
constexpr std::array<std::string_view, 18> keys = {
    "K", "L", "F", "S", "V", "1", "2", "3", "4", "5", "6", "7", "Alt+X", "Alt+S", "Q", "8", "Alt+K", "Alt+F"};

// settle() records its ticks with index 0, so Timer1 must stay first.
constexpr std::array<std::string_view, 3> timers = {"Timer1", "Timer2", "Timer3"};

// Longest flight: the Electrogun's 59 ticks; a lobbed shot takes as many
// ticks as its remaining steps.
constexpr std::int64_t flightMargin = 64;

// Press and Key use only the event's index, Advance only its value, and Tick both.
enum class Kind : std::uint8_t { Press, Key, Advance, Tick };

// One event, kept so that a broken game can be written out as a script.
struct Event {
    Kind kind;
    std::uint8_t index; // into menuItems, keys or timers
    std::int64_t value; // milliseconds, or a number of ticks
};

// A game of the walk: the seed it started from, its events, and what the
// checks remember of it from one event to the next.
struct Game : game::HeadlessGame {
    explicit Game(std::uint64_t seed) : HeadlessGame(seed), seed(seed) {}

    std::string script() const
    {
        namespace command = script::command;
        // The seed comes first, so that a replay starts from the same game before the events
        // follow in their order.
        std::string text = script::commandLine(command::seed, {std::to_string(seed)});
        for (const Event& event : events) {
            switch (event.kind) {
            case Kind::Press: text += script::commandLine(command::press, {menuItems[event.index]}); break;
            case Kind::Key: text += script::commandLine(command::key, {keys[event.index]}); break;
            case Kind::Advance:
                text += script::commandLine(command::advance, {std::to_string(event.value)});
                break;
            case Kind::Tick:
                text +=
                    script::commandLine(command::tick, {timers[event.index], std::to_string(event.value)});
                break;
            }
        }
        return text;
    }

    std::uint64_t seed;
    std::vector<Event> events;
    // The expected position, kept apart from the form's own: record() moves it and
    // checkGunnerAndShot() compares the two. It starts from wherever the new form has put Image1.
    std::int64_t gunnerLeft = form.Image1->Left();
    int lastKills = 0;
    // Starts at the form's own interval, so the first check already notices growth.
    int lastInterval = form.Timer2->Interval();
    int lastFinaleTicks = 0;
    std::int64_t lastNow = 0;
    // Set at the first check that finds Timer3 enabled, and kept for the rest of the game.
    bool over = false;
    bool inFlight = false;
    int eventsSinceFinale = 0;
};

class Walk {
public:
    explicit Walk(const Options& options) : options_(options), walk_(options.seed) {}

    Report run()
    {
        newGame();
        // The breaks and the condition leave report_.events at the zero-based number of the event
        // that failed, the same number fail() has put in its message. An event that step() refuses
        // or skips still counts.
        for (; report_.events < options_.events && report_.failure.empty(); ++report_.events) {
            step();
            // settle() can fail inside step(), and then the state is not checked further.
            if (report_.failure.empty())
                check();
            if (!report_.failure.empty())
                break;
            if (game_->terminated || finaleLongOver())
                newGame();
        }
        if (!report_.failure.empty())
            report_.script = game_->script();
        // newGame() adds up a game only when it replaces it, so the last game is added here.
        report_.kills += std::uint64_t(game_->form.KillCount());
        report_.ticks += game_->clock.ticksDelivered();
        return report_;
    }

private:
    void newGame()
    {
        if (game_) {
            report_.kills += std::uint64_t(game_->form.KillCount());
            report_.ticks += game_->clock.ticksDelivered();
        }
        // A new Game also resets what the checks remember, so counts that start again from zero
        // are not taken for a step back.
        game_ = std::make_unique<Game>(walk_());
        ++report_.games;
    }

    bool finaleLongOver()
    {
        if (!game_->over || game_->form.Timer3->Enabled())
            return false;
        // Counts as it answers, so it must be called once an event. The 501st call with the finale
        // over and Timer3 off ends the game.
        return ++game_->eventsSinceFinale > 500;
    }

    std::uint64_t below(std::uint64_t n)
    {
        // n must be at least 1, since n - 1 wraps round at zero. The standard leaves the
        // distribution's method open, so another standard library may turn the same seed into
        // another walk.
        return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(walk_);
    }

    // Exit ends a game: rare, so that games get somewhere first.
    bool refused(std::string_view command)
    {
        // Lets an exit through about once in 500 tries.
        if (command == "exit1" || command == "Alt+X")
            return below(500) != 0;
        // With the default limit of 64, adding is refused from the moment there are 64 susliks.
        if (command == "suslik1" || command == "Alt+S")
            return game_->form.SuslikCount() >= options_.maxSusliks;
        return false;
    }

    void step()
    {
        game::TForm1& form = game_->form;
        // Of 100 rolls on average 35 press a menu item, 35 a key, 12 move the clock, 15 wait for a
        // timer's tick and 3 let a shot finish.
        const std::uint64_t roll = below(100);
        if (roll < 35) {
            const auto index = static_cast<std::uint8_t>(below(menuItems.size()));
            // Refused before it is recorded, so the script holds only what was really done.
            if (refused(menuItems[index]))
                return;
            record({Kind::Press, index, 0});
            form.findMenuItem(menuItems[index])->Click();
        } else if (roll < 70) {
            const auto index = static_cast<std::uint8_t>(below(keys.size()));
            if (refused(keys[index]))
                return;
            record({Kind::Key, index, 0});
            // A key without a command gives null here; it stays in the record as a key press that
            // does nothing.
            if (scene::MenuItem* item = form.commandForKey(*scene::parseShortCut(keys[index])))
                item->Click();
        } else if (roll < 82) {
            // Mostly short moves of the clock, now and then a long one.
            const std::uint64_t size = below(20);
            // Sizes 0 to 15 (80%) give under 120 ms, 16 to 18 (15%) under 2 s, and 19 (5%) under
            // 20 s.
            const auto ms = static_cast<std::int64_t>(size < 16   ? below(120)
                                                      : size < 19 ? below(2000)
                                                                  : below(20000));
            record({Kind::Advance, 0, ms});
            game_->clock.advance(ms);
        } else if (roll < 97) {
            const auto index = static_cast<std::uint8_t>(below(timers.size()));
            scene::Timer& timer = *form.findTimer(timers[index]);
            if (!timer.isRunning())
                return;
            // Taken before the run, so that if the awaited tick never comes the time that passed
            // can still be recorded.
            const std::int64_t before = game_->clock.nowMs();
            if (game_->clock.runUntilTickOf(timer))
                record({Kind::Tick, index, 1});
            else // stopped by an earlier tick: as a script, a move of the clock
                record({Kind::Advance, 0, game_->clock.nowMs() - before});
        } else {
            settle();
        }
    }

    void record(const Event& event)
    {
        if (event.kind == Kind::Key || event.kind == Kind::Press) {
            const std::string_view command =
                event.kind == Kind::Key ? keys[event.index] : menuItems[event.index];
            // The menu item and its key share one rule: 8 pixels while the item is enabled, none
            // otherwise. From 100, a left and two rights give 108.
            if (command == "left1" || command == "K")
                game_->gunnerLeft -= game_->form.left1->Enabled() ? 8 : 0;
            if (command == "right1" || command == "L")
                game_->gunnerLeft += game_->form.right1->Enabled() ? 8 : 0;
        }
        game_->events.push_back(event);
    }

    // With no command in between, a shot in flight ends within its steps.
    void settle()
    {
        game::TForm1& form = game_->form;
        if (!form.Timer1->Enabled())
            return;
        // The bound comes from the steps left at the start. With 10 steps it is 74, and as the
        // loop admits ticks == bound, up to 75 ticks are run before the shot counts as stuck.
        const std::int64_t bound = std::max(form.FlightSteps(), 0) + flightMargin;
        std::int64_t ticks = 0;
        while (form.Timer1->Enabled() && ticks <= bound && game_->clock.runUntilTickOf(*form.Timer1))
            ++ticks;
        // Recorded as one event, and before fail(), so that the script of a stuck shot includes
        // these ticks.
        if (ticks > 0)
            record({Kind::Tick, 0, ticks});
        if (form.Timer1->Enabled())
            fail("a shot still flies after " + std::to_string(ticks) + " ticks of Timer1 with no command");
    }

    void fail(const std::string& what)
    {
        // Keeps the first failure: check() runs on after one, and later messages are often only
        // its consequences.
        if (!report_.failure.empty())
            return;
        report_.failure = "seed " + std::to_string(options_.seed) + ", event " +
                          std::to_string(report_.events) + " (game " + std::to_string(report_.games) +
                          "): " + what;
    }

    // The message is built by the caller even when the rule holds, so its expression must be valid
    // in both cases.
    void expect(bool holds, const std::string& what)
    {
        if (!holds)
            fail(what);
    }

    void check()
    {
        checkTallies();
        checkTimersAndClock();
        checkGunnerAndShot();
    }

    // Kills, trophies, susliks and holes, power, and every counter label.
    void checkTallies()
    {
        game::TForm1& form = game_->form;
        // A negative count would become a huge size here, so the test below also looks at the
        // sign.
        const auto kills = std::size_t(form.KillCount());
        expect(form.KillCount() >= 0 && form.Trophies().size() == kills,
               "killCount " + std::to_string(form.KillCount()) + " but " +
                   std::to_string(form.Trophies().size()) + " trophies");
        expect(form.SuslikCount() >= 0 && form.Susliks().size() == std::size_t(form.SuslikCount()) &&
                   form.Holes().size() == std::size_t(form.SuslikCount()),
               "suslikCount " + std::to_string(form.SuslikCount()) + " but " +
                   std::to_string(form.Susliks().size()) + " susliks and " +
                   std::to_string(form.Holes().size()) + " holes");
        expect(form.Power() >= 1, "power " + std::to_string(form.Power()));
        // Holds in both directions: at power 1 the item must be disabled, at 2 or more enabled.
        expect(form.power2->Enabled() == (form.Power() > 1),
               "power2 is " + std::string(form.power2->Enabled() ? "enabled" : "disabled") + " at power " +
                   std::to_string(form.Power()));
        for (const scene::Label* label :
             {form.Label3, form.Label5, form.Label7, form.Label9, form.Label11, form.Label13}) {
            // An empty result means that the caption is not a count, which breaks the rule just as
            // a negative one does.
            const std::optional<int> count = game::parseCount(label->Caption());
            expect(count && *count >= 0, label->Name() + " reads \"" + label->Caption() + "\"");
        }
        int killsByWeapon = 0;
        for (const scene::Label* label :
             {form.Label2, form.Label4, form.Label6, form.Label8, form.Label10, form.Label12, form.Label14}) {
            const std::optional<int> count = game::parseCount(label->Caption());
            expect(count && *count >= 0, label->Name() + " reads \"" + label->Caption() + "\"");
            // An unreadable caption has already failed above; the zero only lets the sum go on.
            killsByWeapon += count.value_or(0);
        }
        // Captions that count 2, 1 and five zeros need a killCount of 3.
        expect(killsByWeapon == form.KillCount(), "the kill labels add up to " +
                                                      std::to_string(killsByWeapon) + ", not killCount " +
                                                      std::to_string(form.KillCount()));
        expect(form.KillCount() >= game_->lastKills,
               "killCount went down to " + std::to_string(form.KillCount()));
        game_->lastKills = form.KillCount();
    }

    // Timer2 only speeds up, the finale only goes on, time only goes forward.
    void checkTimersAndClock()
    {
        game::TForm1& form = game_->form;
        const int interval = form.Timer2->Interval();
        expect(interval >= 1, "Timer2.Interval " + std::to_string(interval));
        // Compared with the previous event, not the first, so a rise after an earlier drop is
        // noticed too.
        expect(interval <= game_->lastInterval, "Timer2.Interval grew to " + std::to_string(interval));
        game_->lastInterval = interval;

        expect(form.FinaleTicks() >= game_->lastFinaleTicks && form.FinaleTicks() <= 355,
               "finaleTicks " + std::to_string(form.FinaleTicks()));
        game_->lastFinaleTicks = form.FinaleTicks();

        const std::int64_t now = game_->clock.nowMs();
        expect(now >= game_->lastNow, "the clock went back to " + std::to_string(now));
        game_->lastNow = now;
    }

    void checkGunnerAndShot()
    {
        game::TForm1& form = game_->form;
        // The gunner moves 8 pixels a key and never wraps.
        const std::int64_t expectedLeft = std::clamp<std::int64_t>(game_->gunnerLeft, INT32_MIN, INT32_MAX);
        expect(form.Image1->Left() == expectedLeft && form.Image2->Left() == expectedLeft,
               "the gunner stands at " + std::to_string(form.Image1->Left()) + "/" +
                   std::to_string(form.Image2->Left()) + ", not " + std::to_string(expectedLeft));

        // A shot has ended when Timer1 was on after the previous event and is off after this one.
        if (game_->inFlight && !form.Timer1->Enabled())
            ++report_.shots;
        game_->inFlight = form.Timer1->Enabled();
        // The flag makes a game count once, however long Timer3 stays on, and starts
        // finaleLongOver().
        if (!game_->over && form.Timer3->Enabled()) {
            game_->over = true;
            ++report_.gameOvers;
        }
    }

    Options options_;
    std::mt19937_64 walk_;
    Report report_;
    std::unique_ptr<Game> game_;
};

} // namespace

// Each call has its own Walk, so nothing carries over from one run to the next.
Report run(const Options& options) { return Walk(options).run(); }

} // namespace soak
