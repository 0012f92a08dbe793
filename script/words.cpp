#include "script/words.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

namespace script {
namespace {

// Characters a message shows of a word before it cuts it short.
constexpr std::size_t shownCharacters = 40;

constexpr char hexDigits[] = "0123456789abcdef";

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Length of the well-formed UTF-8 character at the start of `text`; 0 when
// it starts with a byte that begins none.
std::size_t utf8Length(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    const std::size_t length = lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
    // The range of the second byte: narrower after the leads of overlong
    // forms, of surrogates and of code points past U+10FFFF.
    const unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    return length;
}

} // namespace

std::string shown(std::string_view text)
{
    std::string result;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        if (characters == shownCharacters)
            return result + "…";
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = isControl(c) ? 0 : utf8Length(text.substr(i));
        if (c == '\\')
            result += "\\\\";
        else if (length > 0)
            result += text.substr(i, length);
        else if (c == 0)
            result += "\\0";
        else if (c == '\t')
            result += "\\t";
        else
            result += {'\\', 'x', hexDigits[c >> 4], hexDigits[c & 15]};
        i += std::max<std::size_t>(length, 1);
    }
    return result;
}

std::string quoteWord(std::string_view word)
{
    // Appended rather than built with operator+, which GCC 12 at -O3 wrongly
    // warns about (-Wrestrict) when the first operand is a literal.
    std::string quoted = "'";
    quoted += shown(word);
    quoted += '\'';
    return quoted;
}

std::vector<std::string> splitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '\t' && isControl(static_cast<unsigned char>(c))) {
            const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
            throw ScriptError("control character " + shown(line.substr(i, 1)) + " in " +
                              quoteWord(word + std::string(line.substr(i, end - i))));
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            if (!word.empty())
                words.push_back(std::exchange(word, {}));
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        word += c;
    }
    if (quoted)
        throw ScriptError("unterminated quote");
    if (!word.empty())
        words.push_back(word);
    return words;
}

template <class Int>
Int parseNumber(std::string_view text, std::string_view what)
{
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw ScriptError("malformed " + std::string(what) + " " + quoteWord(text));
    return value;
}

template int parseNumber<int>(std::string_view, std::string_view);
template long long parseNumber<long long>(std::string_view, std::string_view);
template long parseNumber<long>(std::string_view, std::string_view);
template unsigned long parseNumber<unsigned long>(std::string_view, std::string_view);
template unsigned long long parseNumber<unsigned long long>(std::string_view, std::string_view);

} // namespace script
