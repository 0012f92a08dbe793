#pragma once

#include "scene/control_index.h"
#include "scene/geometry.h"

#include <cstddef>
#include <cstdint>

namespace scene {

// Pixels of 32 bits, in the format of whoever draws (the desktop's
// 0xAARRGGBB, the page's bytes red, green, blue, alpha): rows of `stride`
// pixels from `bits`.
struct Pixmap {
    const std::uint32_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0, height = 0;
};

// The pixels a frame is composed in, in the paint's own coordinates:
// opaque pictures are copied row by row and filled rectangles set.
class Surface {
public:
    // `bits` holds the surface's pixel (0, 0), which lies at `origin` in
    // the paint's coordinates; nothing is written outside `within`.
    Surface(std::uint32_t* bits, std::ptrdiff_t stride, int width, int height, int originLeft, int originTop,
            const Rect& within);

    void fill(const Rect& rect, std::uint32_t pixel);
    // Copies `source` with its top-left corner at (left, top), within `clip`.
    void copy(const Pixmap& source, int left, int top, const Rect& clip);

private:
    std::ptrdiff_t stride_;
    std::uint32_t* bits_; // at the paint's (0, 0)
    Rect rect_;
};

// What a painter's pixels are: its colours, its pictures, its captions.
class PixelSource {
public:
    virtual ~PixelSource() = default;
    virtual std::uint32_t pixel(Color color) const = 0;
    // An image control's picture, whole, drawn from the control's corner.
    virtual Pixmap picture(const Image& image) const = 0;
    // A label drawn whole on the form's colour; none leaves the form's
    // colour there, for a painter that draws the caption itself.
    virtual Pixmap caption(const Label& label) = 0;
};

// Composes a draw list on `surface`: the form's colour where it shows, each
// listed control within its clips, in drawing order.
void compose(Surface& surface, const DrawList& list, Color formColor, PixelSource& source);

} // namespace scene
