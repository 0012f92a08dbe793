#pragma once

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

// Starts repainting an area: clips to it and fills it with `background`.
void beginArea(int left, int top, int width, int height, int background);
void endArea();
// Draws the top-left `width` × `height` of picture `key` at left, top.
void picture(int key, int left, int top, int width, int height);
// A one-pixel outline in `pen` around a solid `brush` interior.
void shape(int left, int top, int width, int height, int pen, int brush);
// A caption in the form's font on `background`.
void label(int left, int top, int width, int height, std::string_view caption, int background);

// Width in pixels of a caption in the form's font.
int textWidth(std::string_view caption);

} // namespace web::canvas
