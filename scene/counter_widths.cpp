#include "scene/counter_widths.h"

#include <string>

namespace scene {

CounterWidths::CounterWidths(const std::function<double(std::string_view)>& advance)
{
    advances_.fill(-1);
    // An advance in the units kept, or -1 where it is not a whole number of
    // them (or is below 0).
    const auto exact = [&](std::string_view text) -> std::int64_t {
        const double scaled = advance(text) * double(unit);
        if (!(scaled >= 0 && scaled < 1e15))
            return -1;
        const auto units = static_cast<std::int64_t>(scaled);
        return double(units) == scaled ? units : -1;
    };
    std::array<std::int64_t, 256> advances = advances_;
    const auto at = [](char c) { return static_cast<unsigned char>(c); };
    for (const char c : characters)
        if ((advances[at(c)] = exact(std::string_view(&c, 1))) < 0)
            return;
    // Two characters together must be exactly as wide as each alone.
    for (const char a : characters)
        for (const char b : characters)
            if (exact(std::string{a, b}) != advances[at(a)] + advances[at(b)])
                return;
    advances_ = advances;
}

} // namespace scene
