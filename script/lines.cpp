/*
 * Builds the command lines, `random` lines and time comments that programs put into scripts, and
 * reads the time comments back. recordedTimeComment() and recordedTime() must change together, or
 * a paced run no longer finds the moments of a recording.
 */
#include "script/lines.h"

#include <array>
#include <charconv>

namespace script {

std::string commandLine(std::string_view command, std::initializer_list<std::string_view> arguments)
{
    std::string line(command);
    for (const std::string_view argument : arguments) {
        line += ' ';
        line += argument;
    }
    line += '\n';
    return line;
}

// No values give a bare `random`, which the interpreter refuses, so callers check for that first.
std::string randomLine(std::span<const int> values)
{
    std::string line(command::random);
    for (const int value : values)
        line += ' ' + std::to_string(value);
    line += '\n';
    return line;
}

std::string recordedTimeComment(std::int64_t ms) { return "# at " + std::to_string(ms) + " ms"; }

std::optional<std::int64_t> recordedTime(std::string_view comment)
{
    // Exactly four words: "#", "at", the number, "ms".
    std::array<std::string_view, 4> words;
    std::size_t count = 0;
    for (std::size_t at = 0; at < comment.size();) {
        const std::size_t start = comment.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(comment.find_first_of(" \t", start), comment.size());
        // A fifth word means that this is some other comment.
        if (count == words.size())
            return std::nullopt;
        words[count++] = comment.substr(start, end - start);
        at = end;
    }
    if (count != words.size() || words[0] != "#" || words[1] != "at" || words[3] != "ms")
        return std::nullopt;
    std::int64_t ms = 0;
    const std::string_view number = words[2];
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), ms);
    // The number must fill its whole word: `12x` stops the parse early and is refused, as are
    // negative and overflowing values.
    if (error != std::errc{} || end != number.data() + number.size() || ms < 0)
        return std::nullopt;
    return ms;
}

} // namespace script
