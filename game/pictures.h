#pragma once

#include "scene/bitmap.h"

#include <array>
#include <optional>
#include <string_view>

namespace game {

// The game's picture set: every picture it shows, with its pixel size. The
// id is also the picture's file name under assets/ (`stone` is stone.png).
inline constexpr std::array<scene::PictureInfo, 31> pictureSet{{
    {"slingshot-ready", 64, 64, 0},
    {"slingshot-firing", 64, 64, 1},
    {"crossbow-ready", 64, 64, 2},
    {"crossbow-firing", 64, 64, 3},
    {"pistol-ready", 64, 64, 4},
    {"pistol-firing", 64, 64, 5},
    {"plasmagun-ready", 64, 64, 6},
    {"plasmagun-firing", 64, 64, 7},
    {"rocket-launcher-ready", 64, 64, 8},
    {"rocket-launcher-firing", 64, 64, 9},
    {"electrogun-ready", 64, 64, 10},
    {"electrogun-firing", 64, 64, 11},
    {"stone", 16, 16, 12},
    {"arrow", 16, 64, 13},
    {"bullet", 16, 16, 14},
    {"plasma", 16, 16, 15},
    {"rocket", 16, 64, 16},
    {"bolt", 16, 16, 17},
    {"mushroom-cloud", 513, 433, 18},
    {"bloodied-suslik", 32, 32, 19},
    {"suslik-with-arrow", 32, 32, 20},
    {"shot-suslik", 32, 32, 21},
    {"skeleton", 32, 32, 22},
    {"torn-suslik", 32, 32, 23},
    {"charred-suslik", 32, 32, 24},
    {"ash-heap", 32, 32, 25},
    {"suslik", 32, 32, 26},
    {"splat", 32, 32, 27},
    {"explosion", 64, 64, 28},
    {"finale-red", 200, 100, 29},
    {"finale-black", 200, 100, 30},
}};

// The picture with this id; nothing if there is none.
constexpr std::optional<scene::Bitmap> findPicture(std::string_view id)
{
    for (const scene::PictureInfo& info : pictureSet)
        if (info.id == id)
            return scene::Bitmap(info);
    return std::nullopt;
}

// The picture with this id, which must exist.
consteval scene::Bitmap picture(std::string_view id)
{
    for (const scene::PictureInfo& info : pictureSet)
        if (info.id == id)
            return scene::Bitmap(info);
    throw "no such picture";
}

} // namespace game
