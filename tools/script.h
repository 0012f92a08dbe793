#pragma once

#include "game/suslik.h"

#include <functional>
#include <iosfwd>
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

} // namespace tools
