#pragma once

// What the fuzz target and the corpus replay both demand of a script run:
// a known exit code, and a failure that names its line.

#include "tools/script.h"

#include <sstream>
#include <string>
#include <string_view>

namespace fuzzing {

// Enough ticks for every flight and a finale; few enough that no input can
// keep one run busy for long.
inline constexpr long long tickBudget = 5000;

struct ScriptOutcome {
    int code;
    std::string err;
};

inline ScriptOutcome runBytes(std::string_view bytes)
{
    std::istringstream in{std::string(bytes)};
    std::ostringstream out, err;
    tools::ScriptHooks hooks;
    hooks.tickBudget = tickBudget;
    const int code = tools::runScript(in, out, err, hooks);
    return {code, err.str()};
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
    return {};
}

} // namespace fuzzing
