/*
 * Setters here skip a value equal to the current one; otherwise the control is put on the form's
 * change list, with the area it covered before, and lookups go through the form that owns the
 * control.
 */
#include "scene/controls.h"

#include "scene/form.h"

namespace scene {

const std::string& Control::Name() const
{
    static const std::string none;
    if (!named_)
        return none;
    for (const auto& [control, name] : owner().names_)
        if (control == this)
            return name;
    return none;
}

void Control::setWidth(int value) { changeGeometry(width_, value); }

void Control::setHeight(int value) { changeGeometry(height_, value); }

void Control::setVisible(bool value)
{
    if (value == visible_)
        return;
    if (value) {
        visible_ = true;
        // If it is already listed, as after a hide since the last paint, the entry stays, because
        // it holds the area drawn then.
        if (parented_ && !listed())
            owner().list(*this, {}); // nothing of it was drawn
        return;
    }
    // Must come before the flag is cleared: changing() lists only a control that is still drawn.
    changing();
    visible_ = false;
}

void Image::setPicture(const Bitmap& picture)
{
    if (picture == picture_)
        return;
    changing();
    picture_ = picture;
}

const std::string& Label::Caption() const { return owner().captions_[caption_]; }

void Label::setCaption(std::string_view caption)
{
    editCaption([caption](std::string& kept) {
        if (caption == kept)
            return false;
        kept.assign(caption);
        return true;
    });
}

void Shape::setPen(Color color)
{
    if (color == pen_)
        return;
    changing();
    pen_ = color;
}

} // namespace scene
