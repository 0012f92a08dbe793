#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace script {

// The names of the script's commands: the interpreter's table runs them, and
// whatever writes a script (the recorder, the soak) writes them from here.
namespace command {
inline constexpr std::string_view press = "press";
inline constexpr std::string_view key = "key";
inline constexpr std::string_view advance = "advance";
inline constexpr std::string_view tick = "tick";
inline constexpr std::string_view fire = "fire";
inline constexpr std::string_view random = "random";
inline constexpr std::string_view seed = "seed";
inline constexpr std::string_view print = "print";
inline constexpr std::string_view expect = "expect";
inline constexpr std::string_view png = "png";
} // namespace command

// A line of a script: the command and its arguments, one blank between
// words, and the newline.
std::string commandLine(std::string_view command, std::initializer_list<std::string_view> arguments);
// `random V …` for values drawn in this order.
std::string randomLine(std::span<const int> values);

// The comment a recording writes before what happened `ms` milliseconds
// after it began: `# at MS ms`.
std::string recordedTimeComment(std::int64_t ms);
// The time in such a comment, split into words; nothing for other lines.
std::optional<std::int64_t> recordedTime(std::string_view comment);

} // namespace script
