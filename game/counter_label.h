#pragma once

#include "scene/form.h"
#include "scene/geometry.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The count in a counter label's caption: plain decimal text, such as "10",
// "0" or "-1". Nothing for any other text.
inline std::optional<int> parseCount(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A counter label's count. Its caption only ever holds what the game wrote.
inline int count(const scene::Label& label) { return parseCount(label.Caption()).value_or(0); }

// Adds one to, or takes one from, a count written as plain digits, with no
// sign and no leading zero, working on the digits as by hand ("9" becomes
// "10", "10" becomes "9"): a kill changes two counts, and this is
// quicker than reading the number and writing it again. False, with the
// text left alone, for any other text or step, for "0" less one, and past
// nine digits, where an int's limit may be near.
inline bool stepDigits(std::string& digits, int delta)
{
    const std::size_t size = digits.size();
    if (size == 0 || size > 9 || (delta != 1 && delta != -1) || (digits[0] == '0' && (size > 1 || delta < 0)))
        return false;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return false;
    std::size_t i = size;
    if (delta > 0) {
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits[0] = '1';
            digits.push_back('0');
        } else {
            ++digits[i - 1];
        }
        return true;
    }
    while (digits[i - 1] == '0')
        digits[--i] = '9';
    --digits[i - 1];
    if (digits[0] == '0' && size > 1)
        digits.erase(0, 1);
    return true;
}

// Changes the count by `delta`, stopping at the limits of an int.
inline void addToCount(scene::Label& label, int delta)
{
    if (label.editCaption([delta](std::string& caption) { return stepDigits(caption, delta); }))
        return;
    char text[16];
    const int value = scene::saturate(std::int64_t{count(label)} + delta);
    const char* const end = std::to_chars(text, text + sizeof text, value).ptr;
    label.setCaption(std::string_view(text, std::size_t(end - text)));
}

// A supply is empty when its label reads "0", compared as text.
inline bool isEmptySupply(const scene::Label& label) { return label.Caption() == "0"; }

} // namespace game
