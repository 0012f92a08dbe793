#pragma once

#include "desktop/picture_store.h"
#include "desktop/scene_painter.h"
#include "scene/form.h"
#include "scene/screen_fit.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QTimer>

#include <unordered_map>

class QAction;

namespace desktop {

// The widget that shows the form's client area. It paints only what the
// scene reports as changed, at most once a display frame.
//
// The scene is shown at the scale of its fit to the screen, in device pixels
// per form pixel. Where that is the widget's own device pixel ratio, it is
// painted straight into the widget; otherwise it is composed at the fit's
// whole draw scale, every picture pixel an even block, and that picture is
// drawn to the widget at its size: one to one at a whole scale, smoothly
// (sharp-bilinear) at a fractional one.
class SceneView final : public QWidget {
public:
    SceneView(const scene::Form& form, const PictureStore& pictures, QWidget* parent = nullptr);

    // Hands the scene's dirty region to Qt's repaint machinery.
    void flush(scene::Form& form);
    // Shows the scene at `fit` from now on.
    void setFit(const scene::ScreenFit& fit);
    const scene::ScreenFit& fit() const { return fit_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The form's pixels that the widget shows at `perForm` widget pixels a
    // form pixel.
    QRect shownForm(double perForm) const;
    // Where the widget shows this dirty region of the form.
    QRegion widgetRegion(const scene::DirtyRegion& dirty) const;
    // Whether the scene is painted straight onto a device of `ratio`, a
    // form pixel a whole block of device pixels; else it is composed at
    // fit_.drawScale and scaled to the device, smoothly where the fit's
    // scale is not whole.
    bool paintedStraight(double ratio) const { return fit_.whole && fit_.scale == ratio; }

    const scene::Form& form_;
    const PictureStore& pictures_;
    ScenePainter scenePainter_;
    scene::ScreenFit fit_;
    // The scene composed at fit_.drawScale, when it is not painted straight.
    QImage composed_;
};

// The game's main window: a real menu bar built from the form's menu, with
// its shortcuts, and the scene view as the client area. It follows the
// form's outer size and its menu items' Enabled flags.
class FormWindow final : public QMainWindow, private scene::FormObserver {
public:
    FormWindow(scene::Form& form, const PictureStore& pictures);
    ~FormWindow() override;

    SceneView& view() { return *view_; }
    QAction* actionFor(const scene::MenuItem& item) const;

    // Shortest time between two repaints: one frame of a 60 Hz display.
    static constexpr int frameMs = 16;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void sceneDirty() override;
    void sizeChanged() override;
    void menuItemChanged(scene::MenuItem& item) override;

    void buildMenu();
    QAction* createAction(scene::MenuItem& item, QObject* parent);
    // Sizes the window so that its outer size, frame included, is the
    // form's at the screen's own scale, and the client area shows the same
    // part of the scene at the scale that fits the screen. The fit is
    // reckoned from the layout's size, so the finale's smaller window keeps
    // the game's scale.
    void applyOuterSize();
    // Moves the window, frame included, inside the screen's available area.
    void keepOnScreen();
    void flush();

    scene::Form& form_;
    SceneView* view_;
    std::unordered_map<const scene::MenuItem*, QAction*> actions_;
    QTimer flushTimer_;
    QElapsedTimer sinceFlush_;
    QSize knownFrame_;
    QSize layoutSize_; // the form's outer size when the window was made
    bool watchesScreen_ = false;
};

} // namespace desktop
