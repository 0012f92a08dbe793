#pragma once

#include <span>
#include <string_view>

namespace web {

// The pictures built into the page's code, so that the page fetches no
// picture of its own before its first frame: one PNG sheet holding every
// assets/<id>.png at a place of its own (web/picture_sheet.mjs lays it out).
struct PlaceInSheet {
    std::string_view id;
    int left;
    int top;
    int width;
    int height;
};

// The sheet's PNG file.
std::span<const unsigned char> pictureSheet();

// Where the picture with this id lies in the sheet; null if none is built in.
const PlaceInSheet* placeInSheet(std::string_view id);

} // namespace web
