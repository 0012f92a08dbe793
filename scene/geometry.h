#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace scene {

// Clamps a wide intermediate result into the range of the 32-bit integers
// that every position and count of the game is kept in.
constexpr int saturate(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A rectangle in the form's client coordinates: x grows right, y grows down.
// `right()` and `bottom()` are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr std::int64_t right() const { return std::int64_t{left} + width; }
    constexpr std::int64_t bottom() const { return std::int64_t{top} + height; }

    // Whether every point of a non-empty `other` lies inside this one.
    constexpr bool contains(const Rect& other) const
    {
        return !isEmpty() && !other.isEmpty() && left <= other.left && other.right() <= right() &&
               top <= other.top && other.bottom() <= bottom();
    }

    constexpr bool intersects(const Rect& other) const
    {
        return !isEmpty() && !other.isEmpty() && left < other.right() && other.left < right() &&
               top < other.bottom() && other.top < bottom();
    }

    // The smallest rectangle holding both; an empty rectangle adds nothing.
    constexpr Rect united(const Rect& other) const
    {
        if (isEmpty())
            return other;
        if (other.isEmpty())
            return *this;
        const std::int64_t l = std::min(left, other.left);
        const std::int64_t t = std::min(top, other.top);
        const std::int64_t r = std::max(right(), other.right());
        const std::int64_t b = std::max(bottom(), other.bottom());
        return {static_cast<int>(l), static_cast<int>(t), saturate(r - l), saturate(b - t)};
    }

    // The part that both share; empty if none.
    constexpr Rect intersected(const Rect& other) const
    {
        if (!intersects(other))
            return {};
        const int l = std::max(left, other.left);
        const int t = std::max(top, other.top);
        return {l, t, static_cast<int>(std::min(right(), other.right()) - l),
                static_cast<int>(std::min(bottom(), other.bottom()) - t)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A colour: either an RGB value or the system's button-face colour, which the
// desktop resolves to its own palette when it draws.
class Color {
public:
    static constexpr Color rgb(int r, int g, int b)
    {
        return Color{(std::uint32_t(r & 0xff) << 16) | (std::uint32_t(g & 0xff) << 8) |
                     std::uint32_t(b & 0xff)};
    }
    static constexpr Color btnFace() { return Color{systemBit}; }

    constexpr bool isBtnFace() const { return (value_ & systemBit) != 0; }
    constexpr int red() const { return int((value_ >> 16) & 0xff); }
    constexpr int green() const { return int((value_ >> 8) & 0xff); }
    constexpr int blue() const { return int(value_ & 0xff); }

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    static constexpr std::uint32_t systemBit = 1u << 24;
    constexpr explicit Color(std::uint32_t value) : value_(value) {}
    std::uint32_t value_; // 0xRRGGBB, or the system bit alone
};

inline constexpr Color clBlack = Color::rgb(0, 0, 0);
inline constexpr Color clWhite = Color::rgb(255, 255, 255);
inline constexpr Color clBtnFace = Color::btnFace();

} // namespace scene
