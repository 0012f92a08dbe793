#pragma once

#include "scene/form.h"
#include "scene/geometry.h"

#include <charconv>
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

// Changes the count by `delta`, stopping at the limits of an int. Written
// straight into the caption, with no string made: a kill changes two.
inline void addToCount(scene::Label& label, int delta)
{
    char text[16];
    const int value = scene::saturate(std::int64_t{count(label)} + delta);
    const char* const end = std::to_chars(text, text + sizeof text, value).ptr;
    label.setCaption(std::string_view(text, std::size_t(end - text)));
}

// A supply is empty when its label reads "0", compared as text.
inline bool isEmptySupply(const scene::Label& label) { return label.Caption() == "0"; }

} // namespace game
