#pragma once

#include "game/suslik.h"
#include "scene/random.h"
#include "scene/virtual_clock.h"
#include "script/sink.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace script {

// The most timer ticks one command may deliver: a command that would deliver
// more fails as a bad script, instead of running for hours.
inline constexpr long long commandTickBudget = 10'000'000;

// The longest line a script may hold, and the most bytes in all: a line or a
// script past them fails as a bad script, before it is held in memory whole.
inline constexpr std::size_t maxLineBytes = std::size_t{16} << 20;
inline constexpr std::size_t maxScriptBytes = std::size_t{64} << 20;

// What a run borrows from outside the rules.
struct Hooks {
    // Width of a caption in the form's font; null for an estimate. Used only
    // where the run makes its own game.
    std::function<int(std::string_view)> textWidth;
    // Writes the client area, as it would be drawn now, to a picture named
    // `name` (as the script wrote it, its quotes dropped). Returns why it
    // could not, or an empty string once it is written whole. Null: `png`
    // fails with `noPng`.
    std::function<std::string(const game::TForm1&, const std::string& name)> png;
    std::string noPng = "png is not available in this build";
    // Stops a run after this many timer ticks in all (0: no limit); the run
    // then fails as a bad script would.
    long long tickBudget = 0;
    // Checked after every line: true once the run has had its time. The run
    // then fails as a bad script would, with `timeLimit` for its message.
    std::function<bool()> outOfTime;
    std::string timeLimit;
    // Lines that only look (`print`, `expect`, `png`) are read and then
    // passed over: for a script that only sets a game up.
    bool passOverLooks = false;
    // Paces a run that is watched: called with a moment of the script, in
    // milliseconds, before the run goes past it. The moments are a
    // recording's times (its `# at MS ms` comments), the virtual time of each
    // timer tick before it is delivered, and the virtual time after each
    // line. Null: the run goes as fast as it can.
    std::function<void(std::int64_t ms)> pace;
};

// A game for a script to run against: Form1 with its timers on a virtual
// clock, its random draws queued ahead, and a flag that exit1 sets.
struct Game {
    scene::VirtualClock& clock;
    scene::QueuedRandom& random;
    game::TForm1& form;
    const bool& terminated;
};

// A command of the script as `--help` names it: `tick TIMER [N]`.
struct CommandUsage {
    std::string_view name;
    std::string_view arguments;
};
// Every command the interpreter runs, in the order of its table.
std::span<const CommandUsage> commandUsages();

// A script run line by line against a game. Messages go to `err` as
// `line N: …`, one line each; `print` writes to `out`. The game, the sinks
// and the hooks must outlive the run (so no temporary hooks).
class Run {
public:
    Run(Game game, Sink& out, Sink& err, const Hooks& hooks);
    Run(Game game, Sink& out, Sink& err, const Hooks&& hooks) = delete;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run();

    // Runs the next line of the script (without its newline). Nothing while
    // the run goes on; once it has ended, its exit code: 0 at exit1 (or
    // once the run was stopped from outside), 1 for a failed `expect`, 2 for
    // a bad line, with its message written.
    std::optional<int> line(std::string_view text);
    // Runs the lines of `text` one by one, to its end or the run's. Returns
    // the exit code: 0 for a run to the end of the text.
    int lines(std::string_view text);
    // The number of the last line run.
    int lineNumber() const;

private:
    class Interpreter;
    friend std::span<const CommandUsage> commandUsages();
    std::unique_ptr<Interpreter> interpreter_;
};

// Runs a script against a fresh game on a virtual clock. Returns the exit
// code: 0 for a run to its end (or to exit1), 1 for a failed `expect`, 2 for
// a bad script.
int runScript(std::string_view text, Sink& out, Sink& err, const Hooks& hooks = {});

// The same, against a game made elsewhere (a window's, for a replay to
// watch).
int runScript(std::string_view text, Sink& out, Sink& err, const Hooks& hooks, Game game);

// Calls `each` with every line of `text` in turn, without its newline, until
// it returns false.
template <class Each>
void forEachLine(std::string_view text, Each each)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!each(line))
            return;
    }
}

} // namespace script
