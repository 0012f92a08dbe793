#include "desktop/form_window.h"

#include "desktop/scene_painter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>

namespace desktop {

SceneView::SceneView(const scene::Form& form, const PictureStore& pictures, QWidget* parent)
    : QWidget(parent), form_(form), pictures_(pictures)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(0, 0);
}

void SceneView::flush(scene::Form& form)
{
    update(repaintRegion(form.dirty(), rect()));
    form.clearDirty();
}

void SceneView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    scenePainter_.paint(painter, form_, pictures_, event->region());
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
    resize(QSize(form_.Width(), form_.Height()) - frame);
}

void FormWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    applyOuterSize();
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window manager adds its frame after the window is shown, when it
    // likes: once it is known, size the window again to keep the outer size.
    if (frameGeometry().size() - geometry().size() != knownFrame_)
        applyOuterSize();
}

} // namespace desktop
