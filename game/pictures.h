#pragma once

#include "scene/bitmap.h"

#include <array>
#include <optional>
#include <string_view>

namespace game {

// The game's picture set: every picture it shows, with its pixel size. The
// id is also the picture's file name under assets/ (`stone` is stone.png).
inline constexpr std::array<scene::PictureInfo, 31> pictureSet{{
    {"slingshot-ready", 64, 64},
    {"slingshot-firing", 64, 64},
    {"crossbow-ready", 64, 64},
    {"crossbow-firing", 64, 64},
    {"pistol-ready", 64, 64},
    {"pistol-firing", 64, 64},
    {"plasmagun-ready", 64, 64},
    {"plasmagun-firing", 64, 64},
    {"rocket-launcher-ready", 64, 64},
    {"rocket-launcher-firing", 64, 64},
    {"electrogun-ready", 64, 64},
    {"electrogun-firing", 64, 64},
    {"stone", 16, 16},
    {"arrow", 16, 64},
    {"bullet", 16, 16},
    {"plasma", 16, 16},
    {"rocket", 16, 64},
    {"bolt", 16, 16},
    {"mushroom-cloud", 513, 433},
    {"bloodied-suslik", 32, 32},
    {"suslik-with-arrow", 32, 32},
    {"shot-suslik", 32, 32},
    {"skeleton", 32, 32},
    {"torn-suslik", 32, 32},
    {"charred-suslik", 32, 32},
    {"ash-heap", 32, 32},
    {"suslik", 32, 32},
    {"splat", 32, 32},
    {"explosion", 64, 64},
    {"finale-red", 200, 100},
    {"finale-black", 200, 100},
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
    const std::optional<scene::Bitmap> found = findPicture(id);
    if (!found)
        throw "no such picture";
    return *found;
}

} // namespace game
