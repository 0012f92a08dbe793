#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace scene {

// The widths of counter captions (digits and minus signs: what every
// counter label shows, and what a kill changes), added up from the advances
// of their characters, where the font sets these characters side by side
// as they are: a kill then costs no text layout, which on the page is a
// call into the browser's (about 1.5 us a caption, twice a kill).
class CounterWidths {
public:
    static constexpr std::string_view characters = "-0123456789";

    // `advance(text)` is the platform's exact advance of a text, in pixels,
    // as its text layout places the text. It is asked once for each of the
    // characters and each pair of them.
    explicit CounterWidths(const std::function<double(std::string_view)>& advance);

    // The caption's width in whole pixels, its advance rounded half up; -1
    // when it is empty, holds another character, or the font kerns or joins
    // some pair of the characters, or places them finer than the units kept
    // here (then only a layout of the whole text knows). Inline: asked at
    // every kill.
    int operator()(std::string_view caption) const
    {
        if (caption.empty())
            return -1;
        std::int64_t sum = 0;
        for (const char c : caption) {
            const std::int64_t advance = advances_[static_cast<unsigned char>(c)];
            if (advance < 0)
                return -1;
            sum += advance;
        }
        return static_cast<int>((sum + unit / 2) / unit);
    }

private:
    // Advances are kept in 1/65 536 pixel, exactly: text layouts place
    // glyphs in binary fractions of a pixel (Qt in 1/64).
    static constexpr std::int64_t unit = 65'536;

    // By character: its advance, or -1 for any other character, and for all
    // when the font does not set them as they are.
    std::array<std::int64_t, 256> advances_{};
};

} // namespace scene
