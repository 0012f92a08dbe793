#include "desktop/form_window.h"

#include "desktop/high_dpi.h"
#include "desktop/scene_painter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace desktop {

SceneView::SceneView(const scene::Form& form, const PictureStore& pictures, QWidget* parent)
    : QWidget(parent), form_(form), pictures_(pictures)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(0, 0);
}

namespace {

// `region` scaled by `factor`, each rectangle out to whole pixels and a
// pixel more around it: what the smooth step mixes in from its neighbours.
QRegion scaledRegion(const QRegion& region, double factor)
{
    QRegion scaled;
    for (const QRect& rect : region)
        scaled += QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor)
                      .toAlignedRect()
                      .adjusted(-1, -1, 1, 1);
    return scaled;
}

} // namespace

QRect SceneView::shownForm(double perForm) const
{
    return {0, 0, int(std::ceil(width() / perForm)), int(std::ceil(height() / perForm))};
}

QRegion SceneView::widgetRegion(const scene::DirtyRegion& dirty) const
{
    // The dirty region is in form pixels: where the widget shows them. A
    // picture smoothed to the screen's scale mixes each screen pixel from
    // the form pixels around it, so those next to a change are painted
    // again too, even at a form pixel a widget pixel.
    if (paintedStraight(devicePixelRatioF()))
        return repaintRegion(dirty, rect());
    const double perForm = fit_.scale / devicePixelRatioF();
    return scaledRegion(repaintRegion(dirty, shownForm(perForm)), perForm);
}

void SceneView::flush(scene::Form& form)
{
    // Handed over and painted in one step: the paint takes the change list
    // this region was made from, and nothing can change in between.
    const QRegion region = widgetRegion(form.dirty());
    if (!region.isEmpty() && isVisible())
        repaint(region);
    // What was not painted (nothing shows) is dropped; the painter then
    // looks at every control afresh at its next paint.
    form.clearDirty();
}

void SceneView::setFit(const scene::ScreenFit& fit)
{
    if (fit.scale == fit_.scale && fit.drawScale == fit_.drawScale && fit.whole == fit_.whole)
        return;
    fit_ = fit;
    composed_ = QImage();
    update();
}

void SceneView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    composed_ = QImage(); // made again at the new size, none larger than the window
}

void SceneView::paintEvent(QPaintEvent* event)
{
    // Painted for another reason (shown, uncovered): the change list is
    // taken all the same, and what it names outside this paint is painted
    // next.
    if (!form_.changes().empty() && event->region() != QRegion(rect())) {
        const QRegion missed = widgetRegion(form_.dirty()) - event->region();
        if (!missed.isEmpty())
            update(missed);
    }
    QPainter painter(this);
    const double ratio = painter.device()->devicePixelRatioF();
    if (paintedStraight(ratio)) {
        scenePainter_.paint(painter, form_, pictures_, event->region());
        return;
    }
    // Widget pixels a form pixel, and the form's pixels that the widget shows.
    const double perForm = fit_.scale / ratio;
    const QRect shown = shownForm(perForm);
    const int drawScale = std::max(1, fit_.drawScale);
    QRegion area = scaledRegion(event->region(), 1 / perForm) & shown;
    if (composed_.size() != shown.size() * drawScale) {
        composed_ = QImage(shown.size() * drawScale, QImage::Format_RGB32);
        composed_.setDevicePixelRatio(drawScale);
        area = shown; // a new picture is composed whole
    }
    {
        QPainter into(&composed_);
        scenePainter_.paint(into, form_, pictures_, area);
    }
    const QRect bounds = area.boundingRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !fit_.whole);
    painter.scale(perForm, perForm);
    painter.drawImage(QRectF(bounds), composed_,
                      QRectF(bounds.x() * drawScale, bounds.y() * drawScale, bounds.width() * drawScale,
                             bounds.height() * drawScale));
}

namespace {

QKeySequence keySequence(scene::ShortCut shortCut)
{
    if (shortCut.code == 0)
        return {};
    // Letters and digits have the same codes in Qt as in the layout.
    const int key = static_cast<unsigned char>(shortCut.key());
    return QKeySequence(shortCut.withAlt() ? QKeyCombination(Qt::AltModifier, Qt::Key(key))
                                           : QKeyCombination(Qt::Key(key)));
}

} // namespace

FormWindow::FormWindow(scene::Form& form, const PictureStore& pictures)
    : form_(form), view_(new SceneView(form, pictures, this))
{
    setWindowTitle(QString::fromStdString(form.Caption()));
    setCentralWidget(view_);
    // A native or global menu bar would hide the menu and its shortcuts.
    menuBar()->setNativeMenuBar(false);
    buildMenu();

    flushTimer_.setSingleShot(true);
    flushTimer_.setTimerType(Qt::PreciseTimer);
    connect(&flushTimer_, &QTimer::timeout, this, [this] { flush(); });
    sinceFlush_.start();

    move(form.Left(), form.Top());
    layoutSize_ = QSize(form.Width(), form.Height());
    applyOuterSize();
    form_.setObserver(this);
    form_.clearDirty(); // the first paint draws everything anyway
}

FormWindow::~FormWindow() { form_.setObserver(nullptr); }

QAction* FormWindow::createAction(scene::MenuItem& item, QObject* parent)
{
    auto* action = new QAction(QString::fromStdString(item.Caption()), parent);
    action->setShortcut(keySequence(item.shortCut()));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(item.Enabled());
    connect(action, &QAction::triggered, this, [&item] { item.Click(); });
    actions_[&item] = action;
    return action;
}

void FormWindow::buildMenu()
{
    for (scene::MenuItem* top : form_.menuBar()) {
        if (top->items().empty()) {
            // A command on the menu bar itself, run by a click or its
            // "&" accelerator.
            menuBar()->addAction(createAction(*top, menuBar()));
            continue;
        }
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(top->Caption()));
        menu->setEnabled(top->Enabled());
        actions_[top] = menu->menuAction();
        for (scene::MenuItem* item : top->items())
            menu->addAction(createAction(*item, menu));
    }
}

QAction* FormWindow::actionFor(const scene::MenuItem& item) const
{
    const auto found = actions_.find(&item);
    return found == actions_.end() ? nullptr : found->second;
}

void FormWindow::menuItemChanged(scene::MenuItem& item)
{
    if (QAction* action = actionFor(item))
        action->setEnabled(item.Enabled());
}

void FormWindow::sceneDirty()
{
    if (flushTimer_.isActive())
        return;
    // Coalesce: however fast the rules change the scene, paint at most once
    // a frame.
    const qint64 wait = frameMs - sinceFlush_.elapsed();
    flushTimer_.start(static_cast<int>(std::max<qint64>(0, wait)));
}

void FormWindow::flush()
{
    sinceFlush_.restart();
    view_->flush(form_);
}

void FormWindow::sizeChanged() { applyOuterSize(); }

void FormWindow::applyOuterSize()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    knownFrame_ = frame;
    // What does not scale with the game: the frame and one row of menu bar.
    const QSize fixed = frame + QSize(0, menuBar()->sizeHint().height());
    if (const QScreen* shownOn = screen()) {
        const double ratio = devicePixelRatioF();
        view_->setFit(windowFit(*shownOn, layoutSize_ - fixed, QSizeF(fixed * ratio).toSize()));
    }
    const double perForm = view_->fit().scale / devicePixelRatioF();
    const QSize client = QSize(form_.Width(), form_.Height()) - fixed;
    resize(QSize(int(std::lround(client.width() * perForm)), int(std::lround(client.height() * perForm))) +
           QSize(0, fixed.height() - frame.height()));
}

void FormWindow::keepOnScreen()
{
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    const QRect outer = frameGeometry();
    const int x = std::max(available.left(), std::min(outer.left(), available.right() + 1 - outer.width()));
    const int y = std::max(available.top(), std::min(outer.top(), available.bottom() + 1 - outer.height()));
    if (x != outer.left() || y != outer.top())
        move(x, y);
}

void FormWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!watchesScreen_ && windowHandle()) {
        watchesScreen_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] {
            applyOuterSize();
            keepOnScreen();
        });
    }
    applyOuterSize();
    keepOnScreen();
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window manager adds its frame after the window is shown, when it
    // likes: once it is known, size the window again to keep the outer size.
    if (frameGeometry().size() - geometry().size() != knownFrame_) {
        applyOuterSize();
        keepOnScreen();
    }
}

} // namespace desktop
