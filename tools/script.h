#pragma once

#include "game/headless_game.h"
#include "game/suslik.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

// What the script driver borrows from outside the rules.
struct ScriptHooks {
    // Width of a caption in the form's font; null for an estimate.
    std::function<int(std::string_view)> textWidth;
    // Writes the client area, as it would be drawn now, to a PNG file.
    // Returns why the file could not be written, or an empty string once it
    // is written whole.
    std::function<std::string(const game::TForm1&, const std::string& path)> png;
    // Stops a run after this many timer ticks in all (0: no limit); the run
    // then fails as a bad script would. For fuzzing.
    long long tickBudget = 0;
    // Paces a run that is watched: called with a moment of the script, in
    // milliseconds, before the run goes past it. The moments are a
    // recording's times (its `# at MS ms` comments), the virtual time of each
    // timer tick before it is delivered, and the virtual time after each
    // line. Null: the run goes as fast as it can.
    std::function<void(std::int64_t ms)> pace;
};

// A game for a script to run against: Form1 with its timers on a virtual
// clock, its random draws queued ahead, and a flag that exit1 sets.
struct ScriptGame {
    scene::VirtualClock& clock;
    scene::QueuedRandom& random;
    game::TForm1& form;
    const bool& terminated;
};

// The most timer ticks one command may deliver: a command that would deliver
// more fails as a bad script, instead of running for hours.
inline constexpr long long commandTickBudget = 10'000'000;

// A word of the script as messages show it: in single quotes, control
// characters and stray bytes escaped (`\0`, `\x1b`), cut after 40
// characters with `…`.
std::string quoteWord(std::string_view word);

// Runs a script of driver commands against a fresh game on a virtual clock.
// Returns the exit code: 0 for a run to its end (or to exit1), 1 for a
// failed `expect`, 2 for a bad script.
int runScript(std::istream& in, std::ostream& out, std::ostream& err, const ScriptHooks& hooks = {});

// The same, against a game made elsewhere (a window's, for a replay to
// watch). `hooks.textWidth` is not used: the game measures its own captions.
int runScript(std::istream& in, std::ostream& out, std::ostream& err, const ScriptHooks& hooks,
              ScriptGame game);

// The whole state of the form as `expect` lines for the driver, one line an
// object: every private field; the form's Left, Top, Width, Height, Color
// and Caption; every layout control's Left, Top, Width, Height and Visible,
// and its Picture, Caption or Pen and Brush; every menu item's Caption and
// Enabled; every timer's Enabled and Interval; the Left, Top and Visible of
// every susliks, holes and trophies entry, and the Picture of every suslik
// and trophy.
std::string stateExpectations(game::TForm1& form);

// The comment a recording writes before what happened `ms` milliseconds
// after it began: `# at MS ms`.
std::string recordedTimeComment(std::int64_t ms);
// The time in such a comment, split into words; nothing for other comments.
std::optional<std::int64_t> recordedTime(std::string_view comment);

} // namespace tools
