#pragma once

#include "scene/form.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

namespace desktop {

class PictureStore;

// Nominal window frame of a form whose client area is drawn without a real
// window (the script driver's png): thin borders, a caption bar, a menu bar.
struct NominalFrame {
    static constexpr int border = 2;
    static constexpr int caption = 22;
    static constexpr int menuBar = 22;
};

// The client size of a form of this outer size inside the nominal frame.
QSize nominalClientSize(const scene::Form& form);

// The form's font: MS Sans Serif at 8 points where it exists, else the
// system's sans-serif at the same size.
QFont formFont();

// A scene colour as the desktop shows it; the button face comes from the
// application's palette.
QColor toQColor(scene::Color color);

// Draws the part of the scene that lies in `area`: the form's colour, then
// every visible control in drawing order.
void paintScene(QPainter& painter, const scene::Form& form, const PictureStore& pictures, const QRect& area);

// The client area of `size` as it would be drawn now, at scale 1.
QImage renderScene(const scene::Form& form, const PictureStore& pictures, QSize size);

} // namespace desktop

namespace desktop {

// Width in pixels of a caption drawn in the form's font.
int captionWidth(std::string_view caption);

} // namespace desktop
