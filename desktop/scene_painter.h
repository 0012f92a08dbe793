#pragma once

#include "scene/counter_widths.h"
#include "scene/form.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;
class QPixmap;

namespace scene {
class ControlIndex;
struct DrawList;
} // namespace scene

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

// Measures captions in the form's font, as QFontMetrics::horizontalAdvance
// does. The font's metrics are built once, not at every caption change, and
// a caption of digits and minus signs (every counter label) is added up from
// the advances of its characters, where the font sets them side by side as
// they are: a full text layout costs about 2 us a caption.
class CaptionWidth {
public:
    CaptionWidth();
    int operator()(std::string_view caption) const;

private:
    QFontMetrics metrics_;
    scene::CounterWidths counters_;
};

// What a window repaints for the scene's dirty region: its rectangles,
// or the whole client area when they cover most of it (one plain repaint
// then costs less than many pieces).
QRegion repaintRegion(const scene::DirtyRegion& dirty, const QRect& client);

// Draws the part of the scene that lies in `area`, as if the form's colour
// were filled in and every visible control drawn over it in drawing order.
// Pictures, shapes and labels are opaque, so a control that later controls
// cover whole within `area` is not drawn at all; what is drawn is clipped
// to `area`. The controls are walked once, whatever the number of
// rectangles in `area`. On a device of scale 1 whose pixels the raster
// engine writes (an image, or a window's backing store) the picture is
// composed in those pixels directly; otherwise in a frame of the painter's
// own at scale 1, drawn onto the device at its scale, with each caption
// drawn over it at the device's resolution.
// One painter serves one form: it keeps the pictures' pixels and each
// label's drawn caption.
class ScenePainter {
public:
    ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;
    ~ScenePainter();

    // Takes the form's change list: the painter that keeps up with the form
    // (the window's) paints with this.
    void paint(QPainter& painter, const scene::Form& form, const PictureStore& pictures, const QRegion& area);
    // The same for a picture taken once, from the controls as they are,
    // leaving the change list to the window's painter.
    void paintOnce(QPainter& painter, const scene::Form& form, const PictureStore& pictures,
                   const QRegion& area);

    // The frame composed in at the last paint, in pixels: the device's own
    // at scale 1 (the painter then keeps none of its own), else the
    // painter's own, at one pixel a layout pixel.
    QSize frameSize() const { return composedSize_; }

private:
    class Pixels;
    struct LabelImage {
        std::string caption;
        QRgb colour = 0;
        QImage image;
    };
    const QImage& labelImage(const scene::Label& label, QRgb colour);
    void draw(QPainter& painter, const scene::Form& form, const PictureStore& pictures, const QRegion& area,
              bool keepUp);
    // Puts the painter's own frame onto a device of another scale (into
    // `image`, at `scale` from `origin`, where it has one), and draws the
    // captions over it. Kept out of draw(): inline there, it slowed the
    // walk's loop by 7 %.
    [[gnu::noinline]] void showFrame(QPainter& painter, const scene::Form& form, const scene::DrawList& list,
                                     const QRegion& area, const QRect& device, QImage* image, QPoint origin,
                                     int scale);

    // What the painter keeps of the controls from paint to paint.
    std::unique_ptr<scene::ControlIndex> index_;
    QSize composedSize_;
    QImage frame_; // composed in for a device of another scale
    std::unordered_map<const scene::Label*, LabelImage> labels_;
};

// The same with a painter of its own, for a single picture.
void paintScene(QPainter& painter, const scene::Form& form, const PictureStore& pictures,
                const QRegion& area);

// The client area of `size` as it would be drawn now, at scale 1.
QImage renderScene(const scene::Form& form, const PictureStore& pictures, QSize size);

} // namespace desktop
