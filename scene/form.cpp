/*
 * Owns the form's controls, menu items and timers, and keeps the record of what needs redrawing. A
 * drawn control is listed at its first change with the area it covered before; dirty() later
 * unites that area with where the control is now. The observer's sceneDirty() marks only the step
 * from clean to dirty, and a new list begins by raising a number rather than by writing to the
 * controls. References handed out at creation stay good while the vectors grow, since those hold
 * pointers to the objects or to their blocks.
 */
#include "scene/form.h"

#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>

namespace scene {

int estimatedTextWidth(std::string_view text)
{
    // 8-point sans-serif captions average about six pixels a character.
    return static_cast<int>(text.size()) * 6;
}

void DirtyRegion::merge(const Rect& rect)
{
    if (all_ || rect.isEmpty())
        return;
    // Only the first rectangle that meets the new one grows. It may then overlap later ones, which
    // are left as they are: overlap costs some redrawing but loses no area.
    for (Rect& known : rects_) {
        if (known.intersects(rect)) {
            known = known.united(rect);
            frontChanged();
            return;
        }
    }
    if (rects_.size() < maxRects) {
        rects_.push_back(rect);
        frontChanged();
        return;
    }
    // With 32 rectangles kept and none meeting the new one, all 33 become a single bounding box.
    Rect bounding = rect;
    for (const Rect& known : rects_)
        bounding = bounding.united(known);
    rects_.assign(1, bounding);
    frontChanged();
}

// Needs at least one rectangle in the list, and must follow every change to it, or covers() would
// test against old edges.
void DirtyRegion::frontChanged()
{
    const Rect& front = rects_.front();
    front_ = {front.left, front.top, front.right(), front.bottom()};
}

void DirtyRegion::clear()
{
    rects_.clear();
    // Its left edge of 1 and right edge of 0 can hold no rectangle that has an area, so covers()
    // needs no separate test for an empty list.
    front_ = none;
    all_ = false;
}

Form::Form(Platform& platform) : platform_(platform) {}

Form::~Form()
{
    // Timers go first: their handlers may refer to the controls.
    timerList_.clear();
    timers_.clear();
}

void Form::setWidth(int value)
{
    if (value == width_)
        return;
    width_ = value;
    if (observer_)
        observer_->sizeChanged();
}

void Form::setHeight(int value)
{
    if (value == height_)
        return;
    height_ = value;
    if (observer_)
        observer_->sizeChanged();
}

void Form::setColor(scene::Color value)
{
    if (value == color_)
        return;
    color_ = value;
    invalidateAll();
}

// The controls' records need no destructor: the blocks are let go whole.
static_assert(std::is_trivially_destructible_v<Image> && std::is_trivially_destructible_v<Label> &&
              std::is_trivially_destructible_v<Shape>);

template <class T, class... Extra>
T& Form::create(std::string name, Rect bounds, Extra... extra)
{
    // The count starts at its full value, so the first control also comes this way. A block has
    // room for 16384 / 32 - 1 = 511 records; the 512th control opens a second block.
    if (usedInLastBlock_ == ControlBlock::records) {
        blocks_.push_back(std::make_unique<ControlBlock>(*this));
        usedInLastBlock_ = 0;
    }
    T& control =
        *::new (blocks_.back()->record(usedInLastBlock_++)) T(T::kindOf, bounds, !name.empty(), extra...);
    if (!name.empty())
        names_.emplace_back(&control, std::move(name));
    return control;
}

Image& Form::createImage(std::string name, Rect bounds) { return create<Image>(std::move(name), bounds); }

Label& Form::createLabel(std::string name, Rect bounds)
{
    bounds.height = Label::height;
    captions_.emplace_back();
    // The label keeps an index, not a pointer, because captions_ may move its strings when it
    // grows.
    return create<Label>(std::move(name), bounds, std::uint32_t(captions_.size() - 1));
}

Shape& Form::createShape(std::string name, Rect bounds) { return create<Shape>(std::move(name), bounds); }

void Form::setParent(Control& control)
{
    // A control takes its place in the drawing order once; a repeated call must not add it again.
    if (control.parented_)
        return;
    control.parented_ = true;
    control.drawIndex_ = static_cast<int>(drawOrder_.size());
    drawOrder_.push_back(&control);
    if (control.visible_ && !control.listed())
        list(control, {}); // nothing of it was drawn
}

const DirtyRegion& Form::dirty() const
{
    dirty_.clear();
    if (allDirty_ || listed_ > wholeAfter) {
        dirty_.addAll();
        return dirty_;
    }
    // A control 10 wide that moved from left 10 to left 50 gives one rectangle from 10 to 60. One
    // that is now hidden gives only the area it left.
    for (const Change& change : changes())
        dirty_.add(change.control->isDrawn() ? change.before.united(change.control->paintedRect())
                                             : change.before);
    return dirty_;
}

void Form::clearDirty()
{
    allDirty_ = false;
    // An empty list is kept as it is, so takes() does not rise and no painter believes it missed
    // changes.
    if (listed_ == 0)
        return;
    nextList();
}

void Form::nextList() const
{
    // With no room on record, the next change must go through listFirstOrGrowing(), which tells
    // the observer. The vector keeps its size, so its storage is used again.
    listed_ = room_ = 0;
    ++takes_;
    // 65535 wraps to 0, the number that controls start with and that no list may have. Controls
    // outside drawOrder_ were never listed and still hold 0.
    if (++listing_ != 0)
        return;
    // Once in 65 535 lists the count comes round: no control may still
    // hold the number it is about to take again.
    for (const Control* control : drawOrder_)
        control->listedIn_ = 0;
    listing_ = 1;
}

void Form::listFirstOrGrowing(const Control& control, int left, int top, int width, int height) const
{
    // Read before the entry is added, since adding it makes the list non-empty.
    const bool wasClean = listed_ == 0 && !allDirty_;
    if (listed_ == changes_.size()) {
        // Room is made a step at a time, so that no page of it is written
        // before changes need it: a list that grows at a strike to hundreds
        // of thousands of changes would else write all of what it doubled
        // to, whether used or not.
        if (changes_.size() == changes_.capacity())
            changes_.reserve(std::max<std::size_t>(64, 2 * changes_.capacity()));
        // A full list of 8192 entries reserves 16384 but is sized to 12288; the next step reaches
        // 16384 without moving anything.
        changes_.resize(std::min(changes_.capacity(), changes_.size() + 4096));
    }
    changes_[listed_++] = {&control, {left, top, width, height}};
    room_ = changes_.size();
    // Setters list a control before storing its new value, so during this call the control may
    // still show its old state.
    if (wasClean && observer_)
        observer_->sceneDirty();
}

void Form::invalidateAll()
{
    const bool wasClean = listed_ == 0 && !allDirty_;
    allDirty_ = true;
    if (wasClean && observer_)
        observer_->sceneDirty();
}

MenuItem& Form::createMenuItem(std::string name, MenuItem* parent, std::string caption, ShortCut shortCut,
                               std::function<void()> onClick)
{
    menuItems_.push_back(std::unique_ptr<MenuItem>(
        new MenuItem(*this, std::move(name), parent, std::move(caption), shortCut, std::move(onClick))));
    // menuItems_ owns the item; the parent's list, or the menu bar when there is no parent, only
    // points to it.
    MenuItem& item = *menuItems_.back();
    (parent ? parent->items_ : menuBar_).push_back(&item);
    return item;
}

Timer& Form::createTimer(std::string name, std::function<void()> onTimer)
{
    timers_.push_back(std::make_unique<Timer>(platform_.timers, std::move(name), std::move(onTimer)));
    timerList_.push_back(timers_.back().get());
    // A timer made after setHandlerObserver() gets the current observer here; that function itself
    // reaches only the timers that already exist.
    timers_.back()->setHandlerObserver(handlerObserver_);
    return *timers_.back();
}

void Form::setHandlerObserver(HandlerObserver* observer)
{
    handlerObserver_ = observer;
    for (const std::unique_ptr<Timer>& timer : timers_)
        timer->setHandlerObserver(observer);
}

Control* Form::findControl(std::string_view name) const
{
    // Unnamed controls are not in this list, so an empty name finds nothing. Of two controls with
    // the same name, the one created first is found.
    for (const auto& [control, known] : names_)
        if (known == name)
            return control;
    return nullptr;
}

MenuItem* Form::findMenuItem(std::string_view name) const
{
    for (const auto& item : menuItems_)
        if (item->Name() == name)
            return item.get();
    return nullptr;
}

Timer* Form::findTimer(std::string_view name) const
{
    for (Timer* timer : timerList_)
        if (timer->Name() == name)
            return timer;
    return nullptr;
}

MenuItem* Form::commandForKey(ShortCut key) const
{
    for (const auto& item : menuItems_) {
        const bool byShortCut = item->shortCut().code != 0 && item->shortCut() == key;
        // Accelerators count only for items without a parent, and a code of 0 means the item has
        // none.
        const bool byAccelerator =
            !item->parent() && key.withAlt() && item->accelerator() != 0 && item->accelerator() == key.key();
        // A match that is disabled or has no handler does not end the search: a later item with
        // the same key can still be returned.
        if ((byShortCut || byAccelerator) && item->hasHandler() && item->Enabled())
            return item.get();
    }
    return nullptr;
}

void Form::menuItemChanged(MenuItem& item)
{
    if (observer_)
        observer_->menuItemChanged(item);
}

int Form::textWidth(std::string_view text) const
{
    // Without a measuring function from the platform, a caption of 5 bytes counts as 30 pixels.
    return platform_.textWidth ? platform_.textWidth(text) : estimatedTextWidth(text);
}

} // namespace scene
