#pragma once

#include "scene/bitmap.h"
#include "scene/geometry.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace scene {

class Form;

enum class ControlKind { Image, Label, Shape };

// A visual control placed in the form's client coordinates. It is drawn only
// once it has been given the form as parent, and only while it is visible.
// Every change that alters what is drawn is reported to the form as the
// rectangle that needs redrawing.
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    ControlKind kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    Form& owner() const { return owner_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Visible() const { return visible_; }

    // Moves, by far the commonest change, are inline in scene/form.h, where
    // the form's dirty region is known.
    inline void setLeft(int value);
    inline void setTop(int value);
    void setWidth(int value);
    void setHeight(int value);
    void setVisible(bool value);

    Rect bounds() const { return {left_, top_, width_, height_}; }
    // The part of the client area this control covers when drawn. Not
    // virtual: it is asked twice for every move of every control.
    Rect paintedRect() const;

    // Changes of any kind so far, for a painter that looks for changes
    // since it last looked (it wraps, and only ever compared for equality).
    std::uint32_t changes() const { return changes_; }

    bool hasParent() const { return parented_; }
    // Its place in the form's drawing order, from 0; -1 until it has the
    // form as parent.
    int drawIndex() const { return drawIndex_; }

protected:
    Control(Form& owner, ControlKind kind, std::string name, Rect bounds);

    bool isDrawn() const { return parented_ && visible_; }
    // Records that what is drawn changed from `before` to the present state.
    inline void repaint(const Rect& before);
    // Counts a change, and tells the form of it if it is watching this
    // control.
    void reportChange()
    {
        ++changes_;
        if (watched_)
            reportWatchedChange();
    }

private:
    friend class Form;

    // Sets one of left_, top_, width_ and height_. Always inline, as is the
    // form's test of what is already dirty: the WebAssembly build's compiler
    // left both as calls, and a Timer2 tick there took a third longer.
    [[gnu::always_inline]] inline void changeGeometry(int& field, int value);
    void reportWatchedChange();

    Form& owner_;
    ControlKind kind_;
    std::string name_;
    int left_;
    int top_;
    int width_;
    int height_;
    bool visible_ = true;
    bool parented_ = false;
    int drawIndex_ = -1;
    std::uint32_t changes_ = 0;
    mutable bool watched_ = false; // see Form::watch
};

// A picture drawn at natural size from the control's top-left corner, clipped
// to the control's bounds.
class Image final : public Control {
public:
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
// its caption; its height is fixed.
class Label final : public Control {
public:
    static constexpr int height = 13;

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);

private:
    friend class Form;
    using Control::Control;
    std::string caption_;
};

// A rectangle with a one-pixel outline in the pen colour and a solid interior
// in the brush colour.
class Shape final : public Control {
public:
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

inline Rect Control::paintedRect() const
{
    if (kind_ == ControlKind::Image)
        return static_cast<const Image&>(*this).paintedRect();
    return bounds();
}

} // namespace scene
