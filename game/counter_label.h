#pragma once

#include "scene/form.h"
#include "scene/geometry.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
inline bool stepDigits(char* digits, std::size_t& size, int delta)
{
    if (size == 0 || size > 9 || (delta != 1 && delta != -1) || (digits[0] == '0' && (size > 1 || delta < 0)))
        return false;
    for (std::size_t i = 0; i < size; ++i)
        if (digits[i] < '0' || digits[i] > '9')
            return false;
    std::size_t i = size;
    if (delta > 0) {
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits[0] = '1';
            digits[size++] = '0';
        } else {
            ++digits[i - 1];
        }
        return true;
    }
    while (digits[i - 1] == '0')
        digits[--i] = '9';
    --digits[i - 1];
    if (digits[0] == '0' && size > 1)
        std::memmove(digits, digits + 1, --size);
    return true;
}

// Changes the count by `delta`, stopping at the limits of an int. Written
// straight into the caption, with no string made.
inline void addToCount(scene::Label& label, int delta)
{
    char text[16];
    const std::string& caption = label.Caption();
    std::size_t size = std::min(caption.size(), sizeof text - 1);
    for (std::size_t i = 0; i < size; ++i)
        text[i] = caption[i];
    if (!stepDigits(text, size, delta)) {
        const int value = scene::saturate(std::int64_t{count(label)} + delta);
        size = std::size_t(std::to_chars(text, text + sizeof text, value).ptr - text);
    }
    label.setCaption(std::string_view(text, size));
}

// A supply is empty when its label reads "0", compared as text.
inline bool isEmptySupply(const scene::Label& label) { return label.Caption() == "0"; }

} // namespace game
