#pragma once

#include "scene/bitmap.h"
#include "scene/compose.h"

#include <cstdint>
#include <span>
#include <string_view>

// The page's canvas and the rest of the page, as the C++ side sees them:
// thin calls into page.js, which owns the elements.
namespace web::canvas {

// A colour value that stands for the system's button face.
inline constexpr int buttonFace = -1;

struct Size {
    int width;
    int height;
};

// Size of the client area in layout pixels.
Size clientSize();
// The system's button face as this browser shows it, 0xRRGGBB.
int buttonFaceValue();

// The pictures' pixels as the page decoded them, bytes red, green, blue,
// alpha, by key: copied from the page once it has been given the picture
// set (usePictures).
void loadPictures(std::span<const scene::PictureInfo> set);
std::span<const scene::Pixmap> pictures();

// Shows the part `left`, `top`, `width`, `height` of a frame of layout
// pixels (bytes red, green, blue, alpha; `frameWidth` a row) at the
// canvas's scale.
void show(const std::uint32_t* frame, int frameWidth, int frameHeight, int left, int top, int width,
          int height);
// A caption in the form's font from (x, y), on `background`, within the
// rectangle `left`, `top`, `width`, `height`.
void label(int left, int top, int width, int height, int x, int y, std::string_view caption, int background);

// Width in pixels of a caption in the form's font.
int textWidth(std::string_view caption);

} // namespace web::canvas
