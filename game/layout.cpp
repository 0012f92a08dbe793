// The layout of Form1: every control, menu item and timer as it stands when
// the window is created, in layout order, which is also drawing order.

#include "game/pictures.h"
#include "game/suslik.h"

#include <string_view>
#include <variant>

namespace game {
namespace {

using ImageSlot = scene::Image* TForm1::*;
using LabelSlot = scene::Label* TForm1::*;
using ShapeSlot = scene::Shape* TForm1::*;
using MenuSlot = scene::MenuItem* TForm1::*;
using TimerSlot = scene::Timer* TForm1::*;
using Handler = void (TForm1::*)();

// One control of the form. The rows are compile-time constants, so a row can't hold a pointer to a
// control that doesn't exist yet. It names the form's member that will receive the pointer, and
// createLayout() fills that in.
struct ControlRow {
    std::string_view name;
    // The alternative held here also chooses what is created. `&TForm1::Label3` has the type
    // LabelSlot, so that row makes a label, and a row needs no separate kind field that could
    // disagree with its slot.
    std::variant<ImageSlot, LabelSlot, ShapeSlot> slot;
    int left, top, width, height; // a label's width follows its caption
    bool visible;
    std::string_view content; // picture id, or a label's caption
};

// clang-format off
constexpr ControlRow controlRows[] = {
    // The play area and the side panel, one row of the panel per weapon.
    {"Shape1",  &TForm1::Shape1,  0,   32,  513, 513, true,  ""},
    {"Image1",  &TForm1::Image1,  232, 480, 64,  64,  true,  "slingshot-ready"},
    {"Image2",  &TForm1::Image2,  232, 480, 64,  64,  false, "slingshot-firing"},
    {"Image3",  &TForm1::Image3,  256, 464, 16,  65,  false, "stone"},
    {"Image4",  &TForm1::Image4,  520, 16,  17,  17,  true,  "stone"},
    {"Label1",  &TForm1::Label1,  544, 16,  0,   13,  true,  "Uncount"},
    {"Image5",  &TForm1::Image5,  592, 0,   33,  33,  true,  "bloodied-suslik"},
    {"Label2",  &TForm1::Label2,  632, 16,  0,   13,  true,  "0"},
    {"Image6",  &TForm1::Image6,  656, 320, 32,  32,  false, "suslik"},
    {"Image7",  &TForm1::Image7,  672, 0,   33,  33,  true,  "splat"},
    {"Image8",  &TForm1::Image8,  520, 40,  17,  65,  true,  "arrow"},
    {"Label3",  &TForm1::Label3,  544, 56,  0,   13,  true,  "10"},
    {"Image9",  &TForm1::Image9,  592, 40,  33,  33,  true,  "suslik-with-arrow"},
    {"Label4",  &TForm1::Label4,  632, 56,  0,   13,  true,  "0"},
    {"Image10", &TForm1::Image10, 528, 320, 17,  17,  false, "slingshot-ready"},
    {"Image11", &TForm1::Image11, 544, 320, 17,  17,  false, "slingshot-firing"},
    {"Image12", &TForm1::Image12, 560, 320, 17,  17,  false, "crossbow-ready"},
    {"Image13", &TForm1::Image13, 576, 320, 17,  17,  false, "crossbow-firing"},
    {"Image14", &TForm1::Image14, 520, 112, 17,  17,  true,  "bullet"},
    {"Image15", &TForm1::Image15, 592, 96,  33,  33,  true,  "shot-suslik"},
    {"Image16", &TForm1::Image16, 592, 320, 17,  17,  false, "pistol-ready"},
    {"Image17", &TForm1::Image17, 608, 320, 17,  17,  false, "pistol-firing"},
    {"Label5",  &TForm1::Label5,  544, 112, 0,   13,  true,  "4"},
    {"Label6",  &TForm1::Label6,  632, 112, 0,   13,  true,  "0"},
    {"Image18", &TForm1::Image18, 520, 152, 17,  17,  true,  "plasma"},
    {"Image19", &TForm1::Image19, 592, 136, 33,  33,  true,  "skeleton"},
    {"Image20", &TForm1::Image20, 624, 320, 17,  17,  false, "plasmagun-ready"},
    {"Image21", &TForm1::Image21, 640, 320, 17,  17,  false, "plasmagun-firing"},
    {"Label7",  &TForm1::Label7,  544, 152, 0,   13,  true,  "2"},
    {"Label8",  &TForm1::Label8,  632, 152, 0,   13,  true,  "0"},
    {"Image22", &TForm1::Image22, 520, 176, 17,  65,  true,  "rocket"},
    {"Image23", &TForm1::Image23, 592, 176, 33,  33,  true,  "torn-suslik"},
    {"Image24", &TForm1::Image24, 528, 336, 17,  17,  false, "rocket-launcher-ready"},
    {"Image25", &TForm1::Image25, 544, 336, 17,  17,  false, "rocket-launcher-firing"},
    {"Image26", &TForm1::Image26, 520, 248, 17,  17,  true,  "bolt"},
    {"Image27", &TForm1::Image27, 592, 232, 33,  33,  true,  "charred-suslik"},
    {"Image28", &TForm1::Image28, 560, 336, 17,  17,  false, "electrogun-ready"},
    {"Image29", &TForm1::Image29, 576, 336, 17,  17,  false, "electrogun-firing"},
    {"Image30", &TForm1::Image30, 528, 392, 65,  65,  false, "explosion"},
    {"Label9",  &TForm1::Label9,  544, 200, 0,   13,  true,  "1"},
    {"Label10", &TForm1::Label10, 632, 192, 0,   13,  true,  "0"},
    {"Label11", &TForm1::Label11, 544, 248, 0,   13,  true,  "1"},
    {"Label12", &TForm1::Label12, 632, 248, 0,   13,  true,  "0"},
    {"Image31", &TForm1::Image31, 520, 288, 17,  17,  true,  "mushroom-cloud"},
    {"Image32", &TForm1::Image32, 592, 272, 33,  33,  true,  "ash-heap"},
    {"Label13", &TForm1::Label13, 544, 288, 0,   13,  true,  "0"},
    {"Label14", &TForm1::Label14, 632, 288, 0,   13,  true,  "0"},
    {"Image33", &TForm1::Image33, 0,   0,   201, 100, false, "finale-red"},
    {"Image34", &TForm1::Image34, 0,   0,   200, 100, false, "finale-black"},
};

// One menu item, on the menu bar or in a sub-menu. As with the controls, `slot` and `parent` are
// members of the form, resolved only when createLayout() reaches the row.
struct MenuRow {
    std::string_view name;
    MenuSlot slot;
    // Read from the form while the items are being created, so a parent's row must stand above the
    // rows of its children.
    MenuSlot parent; // null: on the menu bar
    std::string_view caption;
    // A key's character code, with `alt` added where Alt must be held: 'K' alone for left1, alt +
    // 'X' for exit1. The menu bar rows all have 0.
    int shortCut;
    bool enabled;
    Handler onClick; // null: opens its sub-menu only
};

constexpr int alt = scene::ShortCut::alt;

// shoot1 is the heading on the menu bar and shoot2 the command beneath it, so the two are not
// interchangeable. suslik1 is the one row without a parent that has a handler: it acts at once
// instead of opening a sub-menu. power2 and Nuclearbomb1 start disabled.
constexpr MenuRow menuRows[] = {
    {"File1",           &TForm1::File1,           nullptr,          "File",            0,         true,  nullptr},
    {"exit1",           &TForm1::exit1,           &TForm1::File1,   "exit",            alt + 'X', true,  &TForm1::exit1Click},
    {"move1",           &TForm1::move1,           nullptr,          "move",            0,         true,  nullptr},
    {"left1",           &TForm1::left1,           &TForm1::move1,   "left",            'K',       true,  &TForm1::left1Click},
    {"right1",          &TForm1::right1,          &TForm1::move1,   "right",           'L',       true,  &TForm1::right1Click},
    {"shoot1",          &TForm1::shoot1,          nullptr,          "shoot",           0,         true,  nullptr},
    {"power1",          &TForm1::power1,          &TForm1::shoot1,  "power+",          'F',       true,  &TForm1::power1Click},
    {"shoot2",          &TForm1::shoot2,          &TForm1::shoot1,  "shoot",           'S',       true,  &TForm1::shoot2Click},
    {"power2",          &TForm1::power2,          &TForm1::shoot1,  "power-",          'V',       false, &TForm1::power2Click},
    {"weapon1",         &TForm1::weapon1,         nullptr,          "weapon",          0,         true,  nullptr},
    {"slingshot1",      &TForm1::slingshot1,      &TForm1::weapon1, "slingshot",       '1',       true,  &TForm1::slingshot1Click},
    {"crossbow1",       &TForm1::crossbow1,       &TForm1::weapon1, "crossbow",        '2',       true,  &TForm1::crossbow1Click},
    {"pistol1",         &TForm1::pistol1,         &TForm1::weapon1, "pistol",          '3',       true,  &TForm1::pistol1Click},
    {"plasmagun1",      &TForm1::plasmagun1,      &TForm1::weapon1, "plasmagun",       '4',       true,  &TForm1::plasmagun1Click},
    {"rocketlauncher1", &TForm1::rocketlauncher1, &TForm1::weapon1, "rocket launcher", '5',       true,  &TForm1::rocketlauncher1Click},
    {"Electrogun1",     &TForm1::Electrogun1,     &TForm1::weapon1, "Electrogun",      '6',       true,  &TForm1::Electrogun1Click},
    {"Nuclearbomb1",    &TForm1::Nuclearbomb1,    &TForm1::weapon1, "Nuclear bomb",    '7',       false, &TForm1::Nuclearbomb1Click},
    {"suslik1",         &TForm1::suslik1,         nullptr,          "&suslik+",        0,         true,  &TForm1::suslik1Click},
};

struct TimerRow {
    std::string_view name;
    TimerSlot slot;
    bool enabled;
    // In milliseconds, the unit in which QtTimerService::start() takes Interval().
    int interval;
    Handler onTimer;
};

// Only Timer2 is enabled from the start, with a period of 5 seconds. Timer1 and Timer3 have a
// period of a tenth of a second but stay idle until something enables them.
constexpr TimerRow timerRows[] = {
    {"Timer1", &TForm1::Timer1, false, 100,  &TForm1::Timer1Timer},
    {"Timer2", &TForm1::Timer2, true,  5000, &TForm1::Timer2Timer},
    {"Timer3", &TForm1::Timer3, false, 100,  &TForm1::Timer3Timer},
};
// clang-format on

} // namespace

// Builds the form from the three tables: controls, then menu items, then timers. Each object is
// created by the form, and its address is stored in the member its row names. Those members are
// plain pointers that own nothing, and code that uses them, the handlers included, relies on this
// having run first.
void TForm1::createLayout()
{
    setLeft(219);
    setTop(120);
    // The outer size, frame included. Inside the nominal frame nominalClientSize() leaves 708 - 2
    // * 2 = 704 by 608 - 2 - 22 - 22 = 562 pixels, so Shape1, which ends at 32 + 513 = 545, fits
    // in height.
    setWidth(708);
    setHeight(608);
    setCaption("Form1");
    // A symbolic colour, not a fixed one: toQColor() looks the button face up in the application's
    // palette when painting.
    setColor(scene::clBtnFace);

    // Moving a row changes what covers what. Shape1 comes first so that Image1, which lies within
    // it, is drawn over it, and Image33 and Image34 come last so that they cover the other
    // controls once shown.
    for (const ControlRow& row : controlRows) {
        const std::string name(row.name);
        const scene::Rect bounds{row.left, row.top, row.width, row.height};
        // Set in each of the three branches, one for each alternative of the variant, so it is not
        // null when used after them.
        scene::Control* control = nullptr;
        if (const auto* slot = std::get_if<ImageSlot>(&row.slot)) {
            scene::Image& image = createImage(name, bounds);
            // An id that findPicture() doesn't know raises no error here: the image is still
            // created and stored, just without a picture from the table.
            if (auto picture = findPicture(row.content))
                image.setPicture(*picture);
            // `slot` points to the member pointer inside the row, hence the two stars: the inner
            // one reads the member pointer, the outer one applies it to this form.
            this->*(*slot) = &image;
            control = &image;
        } else if (const auto* slot = std::get_if<LabelSlot>(&row.slot)) {
            scene::Label& label = createLabel(name, bounds);
            // The numeric captions are the game's starting counts, not just text: count() reads
            // Label3's "10" back as 10. Changing one in the table changes the state the game
            // starts with.
            label.setCaption(row.content);
            this->*(*slot) = &label;
            control = &label;
        } else {
            scene::Shape& shape = createShape(name, bounds);
            // std::get throws on the wrong alternative, but the two tests above leave only a shape
            // here.
            this->*std::get<ShapeSlot>(row.slot) = &shape;
            control = &shape;
        }
        control->setVisible(row.visible);
        setParent(*control);
    }

    for (const MenuRow& row : menuRows) {
        scene::MenuItem* parent = row.parent ? this->*row.parent : nullptr;
        // Stays empty for a row without a handler, so that no call through a null member pointer
        // is ever wrapped.
        std::function<void()> onClick;
        // The handler is copied into the closure, but the form is held by address, so it must stay
        // in place for as long as the item can be clicked.
        if (row.onClick)
            onClick = [this, handler = row.onClick] { (this->*handler)(); };
        scene::MenuItem& item =
            createMenuItem(std::string(row.name), parent, std::string(row.caption), {row.shortCut}, onClick);
        item.setEnabled(row.enabled);
        this->*row.slot = &item;
    }

    // Timers come last, so the controls and menu items their handlers may use are already stored
    // when the first one is enabled.
    for (const TimerRow& row : timerRows) {
        scene::Timer& timer =
            createTimer(std::string(row.name), [this, handler = row.onTimer] { (this->*handler)(); });
        // Set before enabling, because a timer service reads the interval when it starts a timer:
        // Timer2 must already have its 5000 by then.
        timer.setInterval(row.interval);
        timer.setEnabled(row.enabled);
        this->*row.slot = &timer;
    }
}

} // namespace game
