#pragma once

#include "scene/bitmap.h"
#include "scene/form.h"

#include <span>
#include <vector>

namespace web {

// The controls that show in `area`, in drawing order, leaving out those
// that later controls hide completely there. Every control covers its
// painted rectangle opaquely (pictures are opaque, labels fill their
// background, shapes their interior), so a control under later ones that
// cover all of its part of the area would only be painted over. Coverage is
// kept on a grid of `cell`-pixel squares of the area: a square counts as
// covered once one control covers all of it, which never hides a pixel that
// shows and finds nearly everything a field full of trophies hides.
std::vector<const scene::Control*> controlsToPaint(const scene::Form& form, const scene::Rect& area,
                                                   int cell = 8);

// Draws the scene into the page's canvas through its 2D context, with the
// drawing rules of the form: the form's colour, then every visible control
// in drawing order, each clipped to the area being repainted. Pictures are
// drawn unscaled from their top-left corner, cut off at the control's bounds;
// shapes as a one-pixel outline around a solid interior; labels as their
// caption in the form's font on the form's colour.
class CanvasPainter {
public:
    // `pictures` is the picture set, in the order page.js was given it.
    CanvasPainter(const scene::Form& form, std::span<const scene::PictureInfo> pictures)
        : form_(form), pictures_(pictures)
    {
    }

    // Repaints `area` of the client area.
    void paint(const scene::Rect& area) const;
    // The same, drawing every visible control in the area, none left out:
    // what paint() must come to, pixel for pixel (tests, benchmarks).
    void paintEvery(const scene::Rect& area) const;
    // Repaints what the form reports as dirty, and clears it.
    void paintDirty(scene::Form& form) const;

private:
    void paintControls(const scene::Rect& area, const std::vector<const scene::Control*>& controls) const;

    const scene::Form& form_;
    std::span<const scene::PictureInfo> pictures_;
};

} // namespace web
