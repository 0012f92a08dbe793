/*
 * Gives the game's state as text: valueOf() reads one expression, and stateExpectations() writes
 * the state down as `expect` lines. Both use the same names and the same text forms, so a value
 * written by the second equals, character for character, what the first reads from a replay that
 * ended the same. A new property therefore has to be readable through valueOf() before it can be
 * listed in the expectations.
 */
#include "script/state.h"

#include "script/words.h"

#include <initializer_list>
#include <optional>
#include <span>

namespace script {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// The quotes keep a caption with blanks together as one word of a script line.
std::string quoted(std::string_view text)
{
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

std::string boolText(bool value) { return value ? "true" : "false"; }

std::string colorText(scene::Color color)
{
    if (color.isBtnFace())
        return "clBtnFace";
    std::string text = "#";
    // Two hex digits for each channel, the high one first: 200 is 12 * 16 + 8 and gives `c8`.
    // Channels must lie in 0 to 255, or the index would leave the digits.
    for (const int channel : {color.red(), color.green(), color.blue()})
        text += {hexDigits[channel >> 4], hexDigits[channel & 15]};
    return text;
}

// A whole-number property by its name, and what reads it.
template <class Object>
struct IntPropertyRow {
    std::string_view name;
    // A pointer to a const getter, so one loop can read any row of a table from an object.
    int (Object::*read)() const;
};

// The private fields of the form.
constexpr IntPropertyRow<game::TForm1> fields[] = {
    {"weapon", &game::TForm1::Weapon},           {"power", &game::TForm1::Power},
    {"flightSteps", &game::TForm1::FlightSteps}, {"drift", &game::TForm1::Drift},
    {"killCount", &game::TForm1::KillCount},     {"suslikCount", &game::TForm1::SuslikCount},
    {"finaleTicks", &game::TForm1::FinaleTicks},
};

// The whole-number properties that the form and every control have.
template <class Object>
constexpr IntPropertyRow<Object> geometry[] = {
    {"Left", &Object::Left},
    {"Top", &Object::Top},
    {"Width", &Object::Width},
    {"Height", &Object::Height},
};

// The property of `object` named `property`, as text; nothing if `rows`
// has no such name.
template <class Object>
std::optional<std::string> readInt(std::span<const IntPropertyRow<Object>> rows, const Object& object,
                                   std::string_view property)
{
    for (const IntPropertyRow<Object>& row : rows)
        if (row.name == property)
            return std::to_string((object.*row.read)());
    // Not an error yet: the caller goes on to its other properties and throws only when none of
    // them fits.
    return std::nullopt;
}

ScriptError unknownProperty(std::string_view name, std::string_view property)
{
    return ScriptError(std::string(name) + " has no property " + quoteWord(property));
}

// `susliks[i]`, `holes[i]` or `trophies[i]`; null for any other name.
const scene::Control* listElement(const game::TForm1& form, std::string_view name)
{
    const std::size_t open = name.find('[');
    // back() is reached only if a `[` was found, so the name is not empty there.
    if (open == std::string_view::npos || name.back() != ']')
        return nullptr;
    const std::string_view list = name.substr(0, open);
    // For `holes[12]` the bracket is at 5 and the size is 9, so the index is the 9 - 5 - 2 = 2
    // characters from position 6. The `]` at the end always follows the `[`, so the length cannot
    // drop below 0.
    const std::string_view indexText = name.substr(open + 1, name.size() - open - 2);
    const auto pick = [&](const auto& elements) -> const scene::Control* {
        // Parsed only once the list is known, so `foo[x]` is reported as an unknown list and not
        // as a bad index. Indexes count from 0.
        const auto index = parseNumber<std::size_t>(indexText, "index");
        if (index >= elements.size())
            throw ScriptError("index " + std::to_string(index) + " is past the end of " + std::string(list) +
                              " (" + std::to_string(elements.size()) + " elements)");
        return elements[index];
    };
    if (list == "susliks")
        return pick(form.Susliks());
    if (list == "holes")
        return pick(form.Holes());
    if (list == "trophies")
        return pick(form.Trophies());
    throw ScriptError("unknown list " + quoteWord(list));
}

std::string formProperty(const game::TForm1& form, std::string_view property)
{
    // The class is spelled out because it cannot be deduced from an array passed as a span; the
    // form is then read through its base class.
    if (const auto value = readInt<scene::Form>(geometry<scene::Form>, form, property))
        return *value;
    if (property == "Color")
        return colorText(form.Color());
    if (property == "Caption")
        return quoted(form.Caption());
    throw unknownProperty("Form1", property);
}

std::string controlProperty(const scene::Control& control, std::string_view property)
{
    if (const auto value = readInt<scene::Control>(geometry<scene::Control>, control, property))
        return *value;
    if (property == "Visible")
        return boolText(control.Visible());
    // The kind is what makes the casts below valid, so each case must name the class that goes
    // with it. A property of another kind, such as `Pen` on a label, breaks out to the error at
    // the end.
    switch (control.kind()) {
    case scene::ControlKind::Image:
        if (property == "Picture")
            return std::string(static_cast<const scene::Image&>(control).Picture().id());
        break;
    case scene::ControlKind::Label:
        if (property == "Caption")
            return quoted(static_cast<const scene::Label&>(control).Caption());
        break;
    case scene::ControlKind::Shape:
        if (property == "Pen")
            return colorText(static_cast<const scene::Shape&>(control).Pen());
        if (property == "Brush")
            return colorText(static_cast<const scene::Shape&>(control).Brush());
        break;
    }
    // Elements of the lists may have no name of their own, hence the stand-by wording.
    throw unknownProperty(control.Name().empty() ? "that control" : control.Name(), property);
}

} // namespace

std::string valueOf(const game::TForm1& form, std::int64_t nowMs, std::string_view expr)
{
    // The form's own fields and `now` are written without a dot, so they are tried before the
    // expression is split.
    if (const auto value = readInt<game::TForm1>(fields, form, expr))
        return *value;
    if (expr == "now")
        return std::to_string(nowMs);
    // Splits at the last dot: what follows is the property, and everything before it is the name.
    const std::size_t dot = expr.rfind('.');
    if (dot == std::string_view::npos)
        throw ScriptError("unknown name " + quoteWord(expr));
    const std::string_view name = expr.substr(0, dot);
    const std::string_view property = expr.substr(dot + 1);
    if (name == "Form1")
        return formProperty(form, property);
    // Null means only that the name is not of the form `list[i]`, and the search goes on. An
    // unknown list or a bad index throws at once.
    if (const scene::Control* control = listElement(form, name))
        return controlProperty(*control, property);
    // Controls come before menu items and timers, so a control would win if they shared a name.
    if (const scene::Control* control = form.findControl(name))
        return controlProperty(*control, property);
    if (const scene::MenuItem* item = form.findMenuItem(name)) {
        if (property == "Caption")
            return quoted(item->Caption());
        if (property == "Enabled")
            return boolText(item->Enabled());
        throw unknownProperty(name, property);
    }
    if (const scene::Timer* timer = form.findTimer(name)) {
        if (property == "Enabled")
            return boolText(timer->Enabled());
        if (property == "Interval")
            return std::to_string(timer->Interval());
        throw unknownProperty(name, property);
    }
    throw ScriptError("unknown name " + quoteWord(name));
}

std::string stateExpectations(const game::TForm1& form)
{
    std::string lines;
    // One `expect` line of NAME.PROP=VALUE checks for each property; the
    // clock is not the form's state.
    const auto expectLine = [&](const std::string& name, std::initializer_list<std::string_view> properties) {
        lines += "expect";
        for (const std::string_view property : properties) {
            const std::string expr = name + '.' + std::string(property);
            // The time is a dummy 0: the expressions built here all have a dot, so none of them is
            // `now`.
            lines += ' ' + expr + '=' + valueOf(form, 0, expr);
        }
        lines += '\n';
    };

    lines += "expect";
    for (const IntPropertyRow<game::TForm1>& field : fields)
        lines += ' ' + std::string(field.name) + '=' + std::to_string((form.*field.read)());
    lines += '\n';
    expectLine("Form1", {"Left", "Top", "Width", "Height", "Color", "Caption"});
    for (const scene::Control* control : form.drawOrder()) {
        if (control->Name().empty())
            continue; // made during play: in the lists below
        switch (control->kind()) {
        case scene::ControlKind::Image:
            expectLine(control->Name(), {"Left", "Top", "Width", "Height", "Visible", "Picture"});
            break;
        case scene::ControlKind::Label:
            // Width is left out for labels alone; a script can still ask for it by name.
            expectLine(control->Name(), {"Left", "Top", "Height", "Visible", "Caption"});
            break;
        case scene::ControlKind::Shape:
            expectLine(control->Name(), {"Left", "Top", "Width", "Height", "Visible", "Pen", "Brush"});
            break;
        }
    }
    // Covers two levels, the items of the menu bar and the items directly under them.
    for (const scene::MenuItem* top : form.menuBar()) {
        expectLine(top->Name(), {"Caption", "Enabled"});
        for (const scene::MenuItem* item : top->items())
            expectLine(item->Name(), {"Caption", "Enabled"});
    }
    for (const scene::Timer* timer : form.timers())
        expectLine(timer->Name(), {"Enabled", "Interval"});
    const auto expectList = [&](std::string_view list, std::size_t size,
                                std::initializer_list<std::string_view> properties) {
        // Elements are named by position, as in `susliks[0]`, the form that listElement() takes
        // apart again. An empty list adds no lines.
        for (std::size_t i = 0; i < size; ++i)
            expectLine(std::string(list) + '[' + std::to_string(i) + ']', properties);
    };
    expectList("susliks", form.Susliks().size(), {"Left", "Top", "Visible", "Picture"});
    expectList("holes", form.Holes().size(), {"Left", "Top", "Visible"});
    expectList("trophies", form.Trophies().size(), {"Left", "Top", "Visible", "Picture"});
    return lines;
}

} // namespace script
