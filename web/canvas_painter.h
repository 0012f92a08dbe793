#pragma once

#include "scene/bitmap.h"
#include "scene/control_index.h"
#include "scene/form.h"

#include <span>
#include <vector>

namespace web {

// What a control paints on the page: pictures (none has transparent
// pixels), labels (they fill their background) and shapes (their interior)
// cover their whole painted rectangle; a hidden or empty one paints nothing.
class PagePaints final : public scene::ControlPaints {
public:
    scene::Paints paints(const scene::Control& control) const override;
};

// Draws the scene into the page's canvas through its 2D context, with the
// drawing rules of the form: the form's colour, then every visible control
// in drawing order, each clipped to the area being repainted. Pictures are
// drawn unscaled from their top-left corner, cut off at the control's bounds;
// shapes as a one-pixel outline around a solid interior; labels as their
// caption in the form's font on the form's colour. It keeps an index of the
// form's controls from frame to frame, so that a frame visits only those
// that may show, whatever the number of controls buried under others.
class CanvasPainter {
public:
    // `pictures` is the picture set, in the order page.js was given it.
    CanvasPainter(const scene::Form& form, std::span<const scene::PictureInfo> pictures)
        : form_(form), pictures_(pictures), index_(form)
    {
    }

    // Repaints `area` of the client area, as one frame.
    void paint(const scene::Rect& area);
    // The same, drawing every visible control in the area, none left out:
    // what paint() must come to, pixel for pixel (tests, benchmarks).
    void paintEvery(const scene::Rect& area) const;
    // Repaints what the form reports as dirty, as one frame, and clears it.
    void paintDirty(scene::Form& form);
    // What a repaint of `area` draws now.
    scene::DrawList drawList(std::span<const scene::Rect> area) const
    {
        return scene::drawList(index_, PagePaints(), area);
    }

private:
    // Brings the index up to date with the form and repaints `area`, as one
    // frame: each of its rectangles is cleared to the form's colour, and the
    // draw list's controls that show there are drawn over it whole, in
    // order, clipped to it.
    void paintFrame(std::span<const scene::Rect> area);
    void paintControls(const scene::Rect& area, const std::vector<const scene::Control*>& controls) const;

    const scene::Form& form_;
    std::span<const scene::PictureInfo> pictures_;
    scene::ControlIndex index_;
};

} // namespace web
