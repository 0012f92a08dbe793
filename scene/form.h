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
#include <span>
#include <string>
#include <string_view>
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

// What changed since the last paint: a drawn control, once, with the part
// of the client area it covered just before its first change.
struct Change {
    const Control* control = nullptr;
    Rect before;
};

// Told when the scene changes, so that it can be redrawn or mirrored.
class FormObserver {
public:
    virtual ~FormObserver() = default;
    // The change list went from empty to not empty, or all of the client
    // area needs drawing.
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
    friend class Label;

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

    // The one record of what changed since the last paint, read by
    // whatever draws the form, in the order the changes came.
    std::span<const Change> changes() const { return {changes_.data(), listed_}; }
    // What needs drawing for these changes: where each control was and is,
    // worked out from the list at each call; past `wholeAfter` changes, all
    // of it (so many rectangles would fold into most of it anyway, and
    // reading every changed control to say so costs more than the paint
    // it would save).
    static constexpr std::size_t wholeAfter = 2048;
    const DirtyRegion& dirty() const;
    // The painter that keeps up with the form takes the list at each paint:
    // its storage is swapped with that of `into` (which the painter keeps
    // for the next time, and whose size is no count of changes) and it is
    // handed to visit(change), change by change, as each control is taken
    // off it. Clearing drops what is left. A take, or a clearing that
    // dropped changes, counts in takes(), so that a painter that did not
    // take them knows it missed them.
    template <class Visit>
    void takeChanges(std::vector<Change>& into, Visit visit) const
    {
        const std::size_t taken = listed_;
        std::swap(into, changes_);
        nextList();
        for (std::size_t i = 0; i < taken; ++i)
            visit(into[i]);
    }
    void clearDirty();
    std::uint64_t takes() const { return takes_; }
    // All of the client area needs drawing (a new colour, a new size).
    void invalidateAll();

    void menuItemChanged(MenuItem& item);

    int textWidth(std::string_view text) const;

private:
    template <class T, class... Extra>
    T& create(std::string name, Rect bounds, Extra... extra);
    // Lists a control at its first change since the last take that alters
    // what is drawn, with what it covered before: nothing if it was not
    // drawn. Always inline: the WebAssembly build's compiler left it a call.
    [[gnu::always_inline]] void list(const Control& control, const Rect& before) const
    {
        control.listedIn_ = listing_;
        if (listed_ >= room_) [[unlikely]]
            return listFirstOrGrowing(control, before.left, before.top, before.width, before.height);
        changes_[listed_++] = {&control, before};
    }
    // The list's first change, or one that needs more room: out of line, so
    // that the common append above makes no call and saves no register. Its
    // rectangle comes as four numbers, which the WebAssembly build passes
    // without a copy in memory.
    [[gnu::noinline]] void listFirstOrGrowing(const Control& control, int left, int top, int width,
                                              int height) const;
    // After a take or a clearing: a new, empty list begins.
    void nextList() const;

    Platform& platform_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string caption_;
    scene::Color color_ = clBtnFace;

    std::vector<std::unique_ptr<ControlBlock>> blocks_;
    std::size_t usedInLastBlock_ = ControlBlock::records;
    std::vector<Control*> drawOrder_;
    std::vector<std::pair<Control*, std::string>> names_; // of the named controls
    std::vector<std::string> captions_;                   // of the labels
    std::vector<std::unique_ptr<MenuItem>> menuItems_;
    std::vector<MenuItem*> menuBar_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<Timer*> timerList_;

    // The change list is the first `listed_` of `changes_`, whose size is
    // the room it has. A change may take the next place without a look
    // while `listed_` is below `room_`: never while the list is empty, so
    // that the first change is looked at and tells the observer. `room_` is
    // that size, or none while the list is empty; it is kept, not asked of
    // the vector, since the WebAssembly build divides to find a size.
    mutable std::vector<Change> changes_;
    mutable std::size_t listed_ = 0;
    mutable std::size_t room_ = 0;
    mutable DirtyRegion dirty_; // what dirty() last worked out
    mutable std::uint64_t takes_ = 0;
    // Which list the change list is, counted from 1: a control is in it
    // while it holds this number.
    mutable std::uint16_t listing_ = 1;
    bool allDirty_ = false;
    FormObserver* observer_ = nullptr;
    HandlerObserver* handlerObserver_ = nullptr;
};

inline bool Control::listed() const { return listedIn_ == owner().listing_; }

inline void Control::changing()
{
    if (!listed() && isDrawn())
        owner().list(*this, paintedRect());
}

inline void Control::changeGeometry(int& field, int value)
{
    if (value == field)
        return;
    changing();
    field = value;
}

template <class Edit>
bool Label::editCaption(Edit edit)
{
    std::string& kept = owner().captions_[caption_];
    if (!edit(kept))
        return false;
    // Listed only now: what a label covered is its bounds, which its text
    // alone does not change.
    changing();
    const int width = owner().textWidth(kept);
    if (width != Width())
        setWidth(width);
    return true;
}

inline void Control::setLeft(int value) { changeGeometry(left_, value); }
inline void Control::setTop(int value) { changeGeometry(top_, value); }

} // namespace scene
