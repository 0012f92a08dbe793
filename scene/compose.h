#pragma once

#include "scene/bitmap.h"
#include "scene/control_index.h"
#include "scene/geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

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
    // `bits` is the surface's first pixel, of `width` × `height`; the
    // paint's (0, 0) lies at (originLeft, originTop) of it. Nothing is
    // written outside `within`, in the paint's coordinates.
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

// (Inline: the compositor calls them for every clip of a frame.)
inline Surface::Surface(std::uint32_t* bits, std::ptrdiff_t stride, int width, int height, int originLeft,
                        int originTop, const Rect& within)
    : stride_(stride), bits_(bits + std::ptrdiff_t(originTop) * stride + originLeft),
      rect_(Rect{-originLeft, -originTop, width, height}.intersected(within))
{
}

inline void Surface::fill(const Rect& rect, std::uint32_t pixel)
{
    const Rect r = rect.intersected(rect_);
    if (r.isEmpty())
        return;
    // One row set pixel by pixel, the others copied from it: the library's
    // copy is vectorised at every optimisation level.
    std::uint32_t* first = bits_ + std::ptrdiff_t(r.top) * stride_ + r.left;
    std::fill_n(first, r.width, pixel);
    for (std::uint32_t* row = first + stride_; row < first + std::ptrdiff_t(r.height) * stride_;
         row += stride_)
        std::memcpy(row, first, std::size_t(r.width) * 4);
}

inline void Surface::copy(const Pixmap& source, int left, int top, const Rect& clip)
{
    const Rect r = Rect{left, top, source.width, source.height}.intersected(clip).intersected(rect_);
    if (r.isEmpty())
        return;
    std::uint32_t* to = bits_ + std::ptrdiff_t(r.top) * stride_ + r.left;
    const std::uint32_t* from = source.bits + std::ptrdiff_t(r.top - top) * source.stride + (r.left - left);
    // A whole row of a 32-pixel picture, the trophies' and susliks' width,
    // as one copy of a known size the compiler does inline.
    if (r.width == 32) {
        for (int y = 0; y < r.height; ++y, to += stride_, from += source.stride)
            std::memcpy(to, from, std::size_t{32} * 4);
        return;
    }
    for (int y = 0; y < r.height; ++y, to += stride_, from += source.stride)
        std::memcpy(to, from, std::size_t(r.width) * 4);
}

// What a control paints for a painter that holds opaque pixels for every
// picture of a set: nothing when hidden, empty, or of a picture from
// elsewhere; else its whole painted rectangle (labels fill their
// background, shapes their interior).
class SetPaints final : public ControlPaints {
public:
    explicit SetPaints(std::span<const PictureInfo> set) : set_(set) {}
    Paints paints(const Control& control) const override
    {
        if (!control.Visible() || control.paintedRect().isEmpty())
            return Paints::Nothing;
        if (control.kind() == ControlKind::Image &&
            placeIn(static_cast<const Image&>(control).Picture(), set_) < 0)
            return Paints::Nothing;
        return Paints::Opaque;
    }

private:
    std::span<const PictureInfo> set_;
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
