#pragma once

// What the fuzz target and the corpus replay both demand of a script run:
// a known exit code, and a failure that names its line.

#include "script/interpreter.h"

#include <cstdint>

#include <string>
#include <string_view>

namespace fuzzing {

// Enough ticks for every flight and a finale; few enough that no input can
// keep one run busy for long.
inline constexpr long long tickBudget = 5000;

// The longest a message may be: it quotes at most two pieces of 40
// characters of the script, each character at most 4 bytes once escaped.
inline constexpr std::size_t longestMessage = 400;

struct ScriptOutcome {
    int code;
    std::string err;
};

// The ways a script is run: by the driver; as the page sets a game up with
// it (?script=: what only looks is passed over); and watched, paced by its
// moments, as the window and the page replay it.
enum class RunMode { Driver, PageSetUp, Watched };
inline constexpr RunMode runModes[] = {RunMode::Driver, RunMode::PageSetUp, RunMode::Watched};

inline ScriptOutcome runBytes(std::string_view bytes, RunMode mode = RunMode::Driver)
{
    script::StringSink out, err;
    script::Hooks hooks;
    hooks.tickBudget = tickBudget;
    hooks.passOverLooks = mode == RunMode::PageSetUp;
    // A watched run waits for nothing here, but is told every moment, none
    // of them before the start.
    std::string paceProblem;
    if (mode == RunMode::Watched)
        hooks.pace = [&](std::int64_t ms) {
            if (ms < 0)
                paceProblem = "a negative moment " + std::to_string(ms);
        };
    const int code = script::runScript(bytes, out, err, hooks);
    if (!paceProblem.empty())
        return {-1, paceProblem};
    return {code, err.text()};
}

inline bool startsWithLineNumber(std::string_view text)
{
    if (!text.starts_with("line "))
        return false;
    std::size_t i = 5;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    return i > 5 && text.substr(i).starts_with(": ");
}

// Empty when the outcome is one a script may have; else what is wrong.
inline std::string problemWith(const ScriptOutcome& outcome)
{
    if (outcome.code < 0 || outcome.code > 2)
        return "unknown exit code " + std::to_string(outcome.code);
    if (outcome.code != 0 && !startsWithLineNumber(outcome.err))
        return "exit code " + std::to_string(outcome.code) + " without a 'line N: ' message";
    if (outcome.code == 0 && !outcome.err.empty())
        return "a successful run that wrote to standard error";
    if (outcome.code == 0)
        return {};
    if (outcome.err.find('\n') != outcome.err.size() - 1)
        return "a message that is not one line";
    if (outcome.err.size() > longestMessage)
        return "a message of " + std::to_string(outcome.err.size()) + " bytes";
    for (const char c : std::string_view(outcome.err).substr(0, outcome.err.size() - 1))
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "a message with an unescaped control character";
    return {};
}

} // namespace fuzzing
