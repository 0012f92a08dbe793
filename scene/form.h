#pragma once

#include "scene/controls.h"
#include "scene/geometry.h"
#include "scene/handler_observer.h"
#include "scene/menu.h"
#include "scene/random.h"
#include "scene/timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace scene {

// What a form needs from the platform it runs on.
struct Platform {
    TimerService& timers;
    Random& random;
    // Width in pixels of a caption drawn in the form's font.
    std::function<int(std::string_view)> textWidth;
    // Asks the application to terminate once the running handler returns.
    std::function<void()> terminate;
};

// Rough width of a caption in an 8-point sans-serif font, for platforms that
// do not measure text.
int estimatedTextWidth(std::string_view text);

// The areas of the client area that need redrawing. Small sets of rectangles
// are kept as they are; past `maxRects` they fold into their bounding box.
class DirtyRegion {
public:
    static constexpr std::size_t maxRects = 32;

    void add(const Rect& rect)
    {
        if (!covers(rect))
            merge(rect);
    }
    // Whether adding `rect` would change nothing. Most changes fall inside
    // what is already dirty once many things move: the first rectangle
    // holding them is the one a merge would pick, and it would not grow.
    bool covers(const Rect& rect) const
    {
        return all_ || rect.isEmpty() ||
               (front_.left <= rect.left && rect.right() <= front_.right && front_.top <= rect.top &&
                rect.bottom() <= front_.bottom);
    }
    void addAll() { all_ = true; }
    bool isEmpty() const { return !all_ && rects_.empty(); }
    bool coversAll() const { return all_; }
    const std::vector<Rect>& rects() const { return rects_; }
    void clear();

private:
    void merge(const Rect& rect);

    void frontChanged();

    std::vector<Rect> rects_;
    // The first rectangle's edges, for a quick covers(); none when empty.
    struct Edges {
        std::int64_t left, top, right, bottom;
    };
    static constexpr Edges none{1, 1, 0, 0};
    Edges front_ = none;
    bool all_ = false;
};

// Told when the scene changes, so that it can be redrawn or mirrored.
class FormObserver {
public:
    virtual ~FormObserver() = default;
    // The dirty region went from empty to not empty.
    virtual void sceneDirty() {}
    // The form's outer size changed.
    virtual void sizeChanged() {}
    // A menu item's Enabled flag changed.
    virtual void menuItemChanged(MenuItem&) {}
};

// The window: its properties, the controls it owns in drawing order, its menu
// and timers. Everything created here lives as long as the form.
class Form {
    friend class Control;

public:
    explicit Form(Platform& platform);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    Platform& platform() const { return platform_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Caption() const { return caption_; }
    scene::Color Color() const { return color_; }
    void setLeft(int value) { left_ = value; }
    void setTop(int value) { top_ = value; }
    void setWidth(int value);
    void setHeight(int value);
    void setCaption(std::string value) { caption_ = std::move(value); }
    void setColor(scene::Color value);

    // Creates a control owned by the form. It is drawn once given the form as
    // parent, over every control that got the form as parent before it.
    Image& createImage(std::string name = {}, Rect bounds = Image::defaultBounds);
    Label& createLabel(std::string name, Rect bounds);
    Shape& createShape(std::string name = {}, Rect bounds = Shape::defaultBounds);
    void setParent(Control& control);

    MenuItem& createMenuItem(std::string name, MenuItem* parent, std::string caption, ShortCut shortCut,
                             std::function<void()> onClick);
    Timer& createTimer(std::string name, std::function<void()> onTimer);

    // Controls with the form as parent, in drawing order.
    const std::vector<Control*>& drawOrder() const { return drawOrder_; }
    const std::vector<MenuItem*>& menuBar() const { return menuBar_; }
    const std::vector<Timer*>& timers() const { return timerList_; }

    Control* findControl(std::string_view name) const;
    MenuItem* findMenuItem(std::string_view name) const;
    Timer* findTimer(std::string_view name) const;

    // The enabled command whose shortcut or menu-bar accelerator this is.
    MenuItem* commandForKey(ShortCut key) const;

    void setObserver(FormObserver* observer) { observer_ = observer; }
    // Told around every click and tick handler of the form's menu items and
    // timers; null (the default) for no one.
    void setHandlerObserver(HandlerObserver* observer);
    HandlerObserver* handlerObserver() const { return handlerObserver_; }
    const DirtyRegion& dirty() const { return dirty_; }
    void clearDirty() { dirty_.clear(); }

    // Called by controls and menu items when they change.
    // The same as invalidate(before.united(after)), for a control that
    // moved or changed from `before` to `after`; quicker while both lie
    // inside what is already dirty.
    [[gnu::always_inline]] void invalidate(const Rect& before, const Rect& after)
    {
        if (!dirty_.covers(before) || !dirty_.covers(after))
            invalidate(before.united(after));
    }
    void invalidate(const Rect& rect)
    {
        if (rect.isEmpty())
            return;
        const bool wasClean = dirty_.isEmpty();
        dirty_.add(rect);
        if (wasClean && observer_)
            observer_->sceneDirty();
    }
    void menuItemChanged(MenuItem& item);

    // For a painter that keeps what it learnt of the controls from paint to
    // paint: a watched control reports its next change of any kind, once,
    // to the list of changed controls, which the painter takes. One painter
    // watches at a time: startWatching() begins a new watch, with an empty
    // list, and watchNumber() tells an earlier one that it lost the watch.
    std::uint64_t startWatching() const
    {
        changed_.clear();
        return ++watchNumber_;
    }
    std::uint64_t watchNumber() const { return watchNumber_; }
    void watch(const Control& control) const { control.watched_ = true; }
    std::vector<const Control*> takeChanged() const { return std::exchange(changed_, {}); }

    int textWidth(std::string_view text) const;

private:
    template <class T>
    T& adopt(std::unique_ptr<T> control);
    void invalidateAll();

    Platform& platform_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string caption_;
    scene::Color color_ = clBtnFace;

    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> drawOrder_;
    std::vector<std::unique_ptr<MenuItem>> menuItems_;
    std::vector<MenuItem*> menuBar_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<Timer*> timerList_;
    std::unordered_map<std::string, Control*> controlsByName_;

    DirtyRegion dirty_;
    mutable std::vector<const Control*> changed_; // watched controls that changed
    mutable std::uint64_t watchNumber_ = 0;
    FormObserver* observer_ = nullptr;
    HandlerObserver* handlerObserver_ = nullptr;
};

inline void Control::repaint(const Rect& before)
{
    reportChange();
    if (isDrawn())
        owner_.invalidate(before, paintedRect());
}

inline void Control::changeGeometry(int& field, int value)
{
    if (value == field)
        return;
    const Rect before = paintedRect();
    field = value;
    repaint(before);
}

inline void Control::setLeft(int value) { changeGeometry(left_, value); }
inline void Control::setTop(int value) { changeGeometry(top_, value); }

} // namespace scene
