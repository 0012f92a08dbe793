#include "scene/controls.h"

#include "scene/form.h"

#include <utility>

namespace scene {

Control::Control(Form& owner, ControlKind kind, std::string name, Rect bounds)
    : owner_(owner), kind_(kind), name_(std::move(name)), left_(bounds.left), top_(bounds.top),
      width_(bounds.width), height_(bounds.height)
{
}

void Control::reportWatchedChange()
{
    watched_ = false;
    owner_.changed_.push_back(this);
}

void Control::setWidth(int value) { changeGeometry(width_, value); }

void Control::setHeight(int value) { changeGeometry(height_, value); }

void Control::setVisible(bool value)
{
    if (value == visible_)
        return;
    visible_ = value;
    reportChange();
    if (parented_)
        owner_.invalidate(paintedRect());
}

void Image::setPicture(const Bitmap& picture)
{
    if (picture == picture_)
        return;
    const Rect before = paintedRect();
    picture_ = picture;
    repaint(before);
}

void Label::setCaption(std::string caption)
{
    if (caption == caption_)
        return;
    const Rect before = paintedRect();
    caption_ = std::move(caption);
    const int width = owner().textWidth(caption_);
    if (width != Width())
        setWidth(width);
    repaint(before);
}

void Shape::setPen(Color color)
{
    if (color == pen_)
        return;
    pen_ = color;
    repaint(paintedRect());
}

} // namespace scene
