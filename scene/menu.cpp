/*
 * Parses shortcut names into key codes and runs menu commands. An item's enabled state gates its
 * click, and a real change of that state is passed to the owning form, which also supplies the
 * observer told around the handler.
 */
#include "scene/menu.h"

#include "scene/form.h"

#include <cctype>
#include <utility>

namespace scene {

std::optional<ShortCut> parseShortCut(std::string_view name)
{
    int code = 0;
    if (name.starts_with("Alt+")) {
        code = ShortCut::alt;
        name.remove_prefix(4);
    }
    if (name.size() != 1 || !std::isalnum(static_cast<unsigned char>(name.front())))
        return std::nullopt;
    // "Alt+x" gives 32768 + 88 = 32856, whose low byte still holds 'X'.
    return ShortCut{code + std::toupper(static_cast<unsigned char>(name.front()))};
}

MenuItem::MenuItem(Form& owner, std::string name, MenuItem* parent, std::string caption, ShortCut shortCut,
                   std::function<void()> onClick)
    : owner_(owner), name_(std::move(name)), parent_(parent), caption_(std::move(caption)),
      shortCut_(shortCut), onClick_(std::move(onClick))
{
}

void MenuItem::setEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    owner_.menuItemChanged(*this);
}

char MenuItem::accelerator() const
{
    // Stopping one short keeps the look-ahead in range, so a trailing '&' yields 0.
    for (std::size_t i = 0; i + 1 < caption_.size(); ++i) {
        if (caption_[i] != '&')
            continue;
        if (caption_[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(caption_[i + 1])));
        ++i; // "&&" is a literal ampersand
    }
    return 0;
}

void MenuItem::Click()
{
    if (!enabled_ || !onClick_)
        return;
    // Read once, so both calls reach the same observer even if the handler changes the form's.
    HandlerObserver* const observer = owner_.handlerObserver();
    if (!observer) {
        onClick_();
        return;
    }
    observer->clicking(*this);
    onClick_();
    observer->handled();
}

} // namespace scene
