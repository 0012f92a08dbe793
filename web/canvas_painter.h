#pragma once

#include "scene/bitmap.h"
#include "scene/compose.h"
#include "scene/control_index.h"
#include "scene/form.h"

#include <cstdint>
#include <span>
#include <vector>

namespace web {

// Draws the scene into the page's canvas with the drawing rules of the
// form: the form's colour, then every visible control in drawing order.
// Pictures are drawn unscaled from their top-left corner, cut off at the
// control's bounds; shapes as a one-pixel outline around a solid interior;
// labels as their caption in the form's font on the form's colour. A frame
// is composed in the code's memory at one pixel a layout pixel, as the
// window's painter composes it, and shown at the canvas's scale; then each
// label's caption is drawn where it shows, at the screen's own resolution.
// It keeps an index of the form's controls from frame to frame, so that a
// frame visits only those that may show, whatever the number of controls
// buried under others.
class CanvasPainter {
public:
    // `pictures` is the picture set, in the order page.js was given it.
    CanvasPainter(const scene::Form& form, std::span<const scene::PictureInfo> pictures)
        : form_(form), pictures_(pictures), paints_(pictures), index_(form)
    {
    }

    // Repaints `area` of the client area, as one frame.
    void paint(const scene::Rect& area);
    // The same, drawing every visible control in the area, none left out:
    // what paint() must come to, pixel for pixel (tests, benchmarks).
    void paintEvery(const scene::Rect& area);
    // Repaints what the form reports as dirty, as one frame, and clears it.
    void paintDirty(scene::Form& form);
    // What a repaint of `area` draws now.
    scene::DrawList drawList(std::span<const scene::Rect> area) const
    {
        return scene::drawList(index_, paints_, area);
    }

private:
    class Pixels;
    // Brings the index up to date with the form and repaints `area`, as one
    // frame.
    void paintFrame(std::span<const scene::Rect> area);
    // Composes the list and shows `area` of it.
    void show(const scene::DrawList& list, std::span<const scene::Rect> area);

    const scene::Form& form_;
    std::span<const scene::PictureInfo> pictures_;
    scene::SetPaints paints_;
    scene::ControlIndex index_;
    std::vector<std::uint32_t> frame_; // the client area's pixels
};

} // namespace web
