/*
 * Paints a frame from a finished draw list, back to front, so that later draws overwrite earlier
 * ones. The list has already settled what is hidden; here each control is only cut to its clips.
 * The pixel source supplies the pixels and the surface writes them.
 */
#include "scene/compose.h"

namespace scene {

void compose(Surface& surface, const DrawList& list, Color formColor, PixelSource& source)
{
    const std::uint32_t form = source.pixel(formColor);
    // Filled first: a background tile may lie partly under a control, which then paints over it.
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
            // The last column and row inside the rectangle: left 10 and width 5 give right 14.
            const int right = painted.left + painted.width - 1, bottom = painted.top + painted.height - 1;
            for (const Rect& clip : list.clipsOf(draw)) {
                surface.fill(clip, brush);
                if (pen == brush)
                    continue;
                // Edges follow the whole painted rectangle, so a clip's own border gets no
                // outline.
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
            // Without caption pixels the clip is still filled: controls beneath may have been left
            // out of the list.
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
