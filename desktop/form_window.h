#pragma once

#include "desktop/picture_store.h"
#include "desktop/scene_painter.h"
#include "scene/form.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <unordered_map>

class QAction;

namespace desktop {

// The widget that shows the form's client area. It paints only what the
// scene reports as changed, at most once a display frame.
class SceneView final : public QWidget {
public:
    SceneView(const scene::Form& form, const PictureStore& pictures, QWidget* parent = nullptr);

    // Hands the scene's dirty region to Qt's repaint machinery.
    void flush(scene::Form& form);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const scene::Form& form_;
    const PictureStore& pictures_;
    ScenePainter scenePainter_;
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
    // Sizes the window so that its outer size, frame included, is the form's.
    void applyOuterSize();
    void flush();

    scene::Form& form_;
    SceneView* view_;
    std::unordered_map<const scene::MenuItem*, QAction*> actions_;
    QTimer flushTimer_;
    QElapsedTimer sinceFlush_;
    QSize knownFrame_;
};

} // namespace desktop
