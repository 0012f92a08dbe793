#include "scene/compose.h"

#include <algorithm>
#include <cstring>

namespace scene {

Surface::Surface(std::uint32_t* bits, std::ptrdiff_t stride, int width, int height, int originLeft,
                 int originTop, const Rect& within)
    : stride_(stride), bits_(bits + std::ptrdiff_t(originTop) * stride + originLeft),
      rect_(Rect{-originLeft, -originTop, width, height}.intersected(within))
{
}

void Surface::fill(const Rect& rect, std::uint32_t pixel)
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

void Surface::copy(const Pixmap& source, int left, int top, const Rect& clip)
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

void compose(Surface& surface, const DrawList& list, Color formColor, PixelSource& source)
{
    const std::uint32_t form = source.pixel(formColor);
    for (const Rect& rect : list.background)
        surface.fill(rect, form);
    for (const DrawList::Draw& draw : list.draws) {
        const Control& control = *draw.control;
        const Rect painted = control.paintedRect();
        switch (control.kind()) {
        case ControlKind::Image: {
            const Pixmap picture = source.picture(static_cast<const Image&>(control));
            for (const Rect& clip : list.clipsOf(draw))
                surface.copy(picture, painted.left, painted.top, clip);
            break;
        }
        case ControlKind::Shape: {
            // A one-pixel outline in the pen around the brush's interior.
            const auto& shape = static_cast<const Shape&>(control);
            const std::uint32_t brush = source.pixel(shape.Brush()), pen = source.pixel(shape.Pen());
            const int right = painted.left + painted.width - 1, bottom = painted.top + painted.height - 1;
            for (const Rect& clip : list.clipsOf(draw)) {
                surface.fill(clip, brush);
                if (pen == brush)
                    continue;
                for (const Rect& edge : {Rect{painted.left, painted.top, painted.width, 1},
                                         Rect{painted.left, bottom, painted.width, 1},
                                         Rect{painted.left, painted.top, 1, painted.height},
                                         Rect{right, painted.top, 1, painted.height}})
                    surface.fill(edge.intersected(clip), pen);
            }
            break;
        }
        case ControlKind::Label: {
            const Pixmap caption = source.caption(static_cast<const Label&>(control));
            for (const Rect& clip : list.clipsOf(draw))
                if (caption.bits)
                    surface.copy(caption, painted.left, painted.top, clip);
                else
                    surface.fill(clip, form);
            break;
        }
        }
    }
}

} // namespace scene
