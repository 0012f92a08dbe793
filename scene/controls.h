#pragma once

#include "scene/bitmap.h"
#include "scene/geometry.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace scene {

class Form;

enum class ControlKind : std::uint8_t { Image, Label, Shape };

// A visual control placed in the form's client coordinates. It is drawn only
// once it has been given the form as parent, and only while it is visible.
//
// A control is a record of 32 bytes in the form's own storage (see
// ControlBlock): its geometry, its flags and, for each kind, its picture,
// colours or caption. The form's change list is told of the first change
// of a drawn control since the last paint, with what it covered then.
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    // Empty for a control created without a name (every one made in play).
    const std::string& Name() const;
    inline Form& owner() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Visible() const { return visible_; }

    // Moves, by far the commonest change, are inline in scene/form.h, where
    // the form's change list is known.
    inline void setLeft(int value);
    inline void setTop(int value);
    void setWidth(int value);
    void setHeight(int value);
    void setVisible(bool value);

    Rect bounds() const { return {left_, top_, width_, height_}; }
    // The part of the client area this control covers when drawn.
    inline Rect paintedRect() const;

    bool hasParent() const { return parented_; }
    bool isDrawn() const { return parented_ && visible_; }
    // Its place in the form's drawing order, from 0; -1 until it has the
    // form as parent.
    int drawIndex() const { return drawIndex_; }

protected:
    Control(ControlKind kind, Rect bounds, bool named)
        : left_(bounds.left), top_(bounds.top), width_(bounds.width), height_(bounds.height), kind_(kind),
          named_(named)
    {
    }
    ~Control() = default;

    // To be called before anything that alters what it draws changes.
    inline void changing();
    inline bool listed() const;

private:
    friend class Form;

    // Sets one of left_, top_, width_ and height_. Always inline, as is the
    // test of whether it is already listed: the WebAssembly build's compiler
    // left both as calls, and a Timer2 tick there took a third longer.
    [[gnu::always_inline]] inline void changeGeometry(int& field, int value);

    int left_;
    int top_;
    int width_;
    int height_;
    int drawIndex_ = -1;
    ControlKind kind_;
    bool visible_ : 1 = true;
    bool parented_ : 1 = false;
    bool named_ : 1;
    // In the form's change list while this equals the form's count of
    // lists (see Form::listing_): a new list needs no write to any control.
    mutable std::uint16_t listedIn_ = 0;
};

// A picture drawn at natural size from the control's top-left corner, clipped
// to the control's bounds.
class Image final : public Control {
public:
    static constexpr ControlKind kindOf = ControlKind::Image;
    static constexpr Rect defaultBounds{0, 0, 105, 105};

    const Bitmap& Picture() const { return picture_; }
    void setPicture(const Bitmap& picture);

    // The bounds cut to the picture's size: both start at the corner.
    Rect paintedRect() const
    {
        const int width = std::min(Width(), picture_.width());
        const int height = std::min(Height(), picture_.height());
        if (width <= 0 || height <= 0)
            return {};
        return {Left(), Top(), width, height};
    }

private:
    friend class Form;
    using Control::Control;
    Bitmap picture_;
};

// A caption drawn in the form's font on the form's colour. Its width follows
// its caption; its height is fixed. The caption itself is kept by the form.
class Label final : public Control {
public:
    static constexpr ControlKind kindOf = ControlKind::Label;
    static constexpr int height = 13;

    const std::string& Caption() const;
    void setCaption(std::string_view caption);
    // Changes the caption in place, with no copy made: `edit(std::string&)`
    // changes it and returns true, or leaves it as it was and returns false.
    // The width follows, as for setCaption. Returns what `edit` returned.
    template <class Edit>
    bool editCaption(Edit edit);

private:
    friend class Form;
    Label(ControlKind kind, Rect bounds, bool named, std::uint32_t caption)
        : Control(kind, bounds, named), caption_(caption)
    {
    }
    std::uint32_t caption_; // its place among the form's captions
};

// A rectangle with a one-pixel outline in the pen colour and a solid interior
// in the brush colour.
class Shape final : public Control {
public:
    static constexpr ControlKind kindOf = ControlKind::Shape;
    static constexpr Rect defaultBounds{0, 0, 65, 65};

    Color Pen() const { return pen_; }
    Color Brush() const { return brush_; }
    void setPen(Color color);

private:
    friend class Form;
    using Control::Control;
    Color pen_ = clBlack;
    Color brush_ = clWhite;
};

// The control as the class of its kind, or null if it is of another kind.
template <class T>
const T* as(const Control* control)
{
    return control && control->kind() == T::kindOf ? static_cast<const T*>(control) : nullptr;
}
template <class T>
T* as(Control* control)
{
    return control && control->kind() == T::kindOf ? static_cast<T*>(control) : nullptr;
}

inline Rect Control::paintedRect() const
{
    if (kind_ == ControlKind::Image)
        return static_cast<const Image&>(*this).paintedRect();
    return bounds();
}

// Where the form keeps its controls: blocks of records, each block aligned
// to its own size, so that a control finds the block it lies in, and so its
// form, from its own address, and needs no pointer of its own to the form.
// A block holds a few hundred controls; none is allocated alone.
struct alignas(16 * 1024) ControlBlock {
    static constexpr std::size_t bytes = std::size_t{16} * 1024;
    static constexpr std::size_t recordBytes = 32;
    static constexpr std::size_t records = bytes / recordBytes - 1; // the first record's room is the header

    explicit ControlBlock(Form& form) : owner(&form) {}

    static const ControlBlock& of(const Control& control)
    {
        const auto* at = reinterpret_cast<const unsigned char*>(&control);
        const std::uintptr_t intoBlock = reinterpret_cast<std::uintptr_t>(at) & (bytes - 1);
        return *reinterpret_cast<const ControlBlock*>(at - intoBlock);
    }
    void* record(std::size_t i) { return storage + i * recordBytes; }

    Form* owner;
    alignas(recordBytes) unsigned char storage[records * recordBytes]{};
};
static_assert(sizeof(ControlBlock) == ControlBlock::bytes);
static_assert(sizeof(Image) <= ControlBlock::recordBytes && sizeof(Label) <= ControlBlock::recordBytes &&
              sizeof(Shape) <= ControlBlock::recordBytes);

inline Form& Control::owner() const { return *ControlBlock::of(*this).owner; }

} // namespace scene
