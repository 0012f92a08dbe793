#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace script {

// A line of a script that cannot be carried out; the run that meets it
// names the line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A word of the script as messages show it: in single quotes, control
// characters and stray bytes escaped (`\0`, `\x1b`), cut after 40
// characters with `…`.
std::string quoteWord(std::string_view word);

// The text as a message shows it, escaped and cut as quoteWord does, without
// the quotes.
std::string shown(std::string_view text);

// Splits a line into words at blanks; a double-quoted part of a word may
// hold blanks and keeps its quotes. A control character, other than a tab
// between or inside quotes, is an error: no name or value holds one.
std::vector<std::string> splitWords(std::string_view line);

// The number a whole word spells; a ScriptError "malformed WHAT 'WORD'"
// otherwise.
template <class Int>
Int parseNumber(std::string_view text, std::string_view what);

} // namespace script
