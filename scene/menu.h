#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scene {

class Form;

// A shortcut as a key code: the key's upper-case letter or digit, plus `alt`
// when Alt is held. 0 means no shortcut.
struct ShortCut {
    static constexpr int alt = 32768;
    int code = 0;

    constexpr char key() const { return static_cast<char>(code & 0xff); }
    constexpr bool withAlt() const { return (code & alt) != 0; }
    friend constexpr bool operator==(const ShortCut&, const ShortCut&) = default;
};

// A key by its name: a letter or a digit, after "Alt+" when Alt is held
// ("K", "7", "Alt+X"); letters in either case. Nothing for any other name.
std::optional<ShortCut> parseShortCut(std::string_view name);

// A menu item: on the menu bar (no parent) or under another item. A command
// item runs its click handler when clicked or when its shortcut is pressed;
// a disabled item does nothing.
class MenuItem {
public:
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    ShortCut shortCut() const { return shortCut_; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool value);

    MenuItem* parent() const { return parent_; }
    const std::vector<MenuItem*>& items() const { return items_; }

    // The letter that follows '&' in the caption, upper-cased; 0 if none.
    char accelerator() const;

    // Runs the handler, as a click would; nothing when disabled.
    void Click();
    bool hasHandler() const { return static_cast<bool>(onClick_); }

private:
    friend class Form;
    MenuItem(Form& owner, std::string name, MenuItem* parent, std::string caption, ShortCut shortCut,
             std::function<void()> onClick);

    Form& owner_;
    std::string name_;
    MenuItem* parent_;
    std::string caption_;
    ShortCut shortCut_;
    bool enabled_ = true;
    std::function<void()> onClick_;
    std::vector<MenuItem*> items_;
};

} // namespace scene
