// Form1 as the window is created: every control, menu item and timer read
// back against the game's layout.

#include "game/headless_game.h"
#include "script/interpreter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Fixture = game::HeadlessGame;

// One row for each control, in drawing order, since the first test matches rows to drawOrder() by
// index. The script test turns the same rows into text, so a change to a row changes what both
// expect. The shape's row leaves the content empty, and its colours are checked in the tests
// instead.
struct ControlCase {
    const char* name;
    int left, top, width, height; // width -1: a label, whose width follows its caption
    bool visible;
    const char* content; // picture id or caption
};

// clang-format off
const ControlCase controlCases[] = {
    {"Shape1", 0, 32, 513, 513, true, ""},
    {"Image1", 232, 480, 64, 64, true, "slingshot-ready"},
    {"Image2", 232, 480, 64, 64, false, "slingshot-firing"},
    {"Image3", 256, 464, 16, 65, false, "stone"},
    {"Image4", 520, 16, 17, 17, true, "stone"},
    {"Label1", 544, 16, -1, 13, true, "Uncount"},
    {"Image5", 592, 0, 33, 33, true, "bloodied-suslik"},
    {"Label2", 632, 16, -1, 13, true, "0"},
    {"Image6", 656, 320, 32, 32, false, "suslik"},
    {"Image7", 672, 0, 33, 33, true, "splat"},
    {"Image8", 520, 40, 17, 65, true, "arrow"},
    {"Label3", 544, 56, -1, 13, true, "10"},
    {"Image9", 592, 40, 33, 33, true, "suslik-with-arrow"},
    {"Label4", 632, 56, -1, 13, true, "0"},
    {"Image10", 528, 320, 17, 17, false, "slingshot-ready"},
    {"Image11", 544, 320, 17, 17, false, "slingshot-firing"},
    {"Image12", 560, 320, 17, 17, false, "crossbow-ready"},
    {"Image13", 576, 320, 17, 17, false, "crossbow-firing"},
    {"Image14", 520, 112, 17, 17, true, "bullet"},
    {"Image15", 592, 96, 33, 33, true, "shot-suslik"},
    {"Image16", 592, 320, 17, 17, false, "pistol-ready"},
    {"Image17", 608, 320, 17, 17, false, "pistol-firing"},
    {"Label5", 544, 112, -1, 13, true, "4"},
    {"Label6", 632, 112, -1, 13, true, "0"},
    {"Image18", 520, 152, 17, 17, true, "plasma"},
    {"Image19", 592, 136, 33, 33, true, "skeleton"},
    {"Image20", 624, 320, 17, 17, false, "plasmagun-ready"},
    {"Image21", 640, 320, 17, 17, false, "plasmagun-firing"},
    {"Label7", 544, 152, -1, 13, true, "2"},
    {"Label8", 632, 152, -1, 13, true, "0"},
    {"Image22", 520, 176, 17, 65, true, "rocket"},
    {"Image23", 592, 176, 33, 33, true, "torn-suslik"},
    {"Image24", 528, 336, 17, 17, false, "rocket-launcher-ready"},
    {"Image25", 544, 336, 17, 17, false, "rocket-launcher-firing"},
    {"Image26", 520, 248, 17, 17, true, "bolt"},
    {"Image27", 592, 232, 33, 33, true, "charred-suslik"},
    {"Image28", 560, 336, 17, 17, false, "electrogun-ready"},
    {"Image29", 576, 336, 17, 17, false, "electrogun-firing"},
    {"Image30", 528, 392, 65, 65, false, "explosion"},
    {"Label9", 544, 200, -1, 13, true, "1"},
    {"Label10", 632, 192, -1, 13, true, "0"},
    {"Label11", 544, 248, -1, 13, true, "1"},
    {"Label12", 632, 248, -1, 13, true, "0"},
    {"Image31", 520, 288, 17, 17, true, "mushroom-cloud"},
    {"Image32", 592, 272, 33, 33, true, "ash-heap"},
    {"Label13", 544, 288, -1, 13, true, "0"},
    {"Label14", 632, 288, -1, 13, true, "0"},
    {"Image33", 0, 0, 201, 100, false, "finale-red"},
    {"Image34", 0, 0, 200, 100, false, "finale-black"},
};

struct MenuCase {
    const char* name;
    const char* parent; // "" on the menu bar
    const char* caption;
    int shortCut;
    bool enabled;
};

// Each menu bar item is followed at once by its own items, the order in which the menu test walks
// the menu. A new item must go in at its place, not at the end.
const MenuCase menuCases[] = {
    {"File1", "", "File", 0, true},
    {"exit1", "File1", "exit", 32856, true},
    {"move1", "", "move", 0, true},
    {"left1", "move1", "left", 75, true},
    {"right1", "move1", "right", 76, true},
    {"shoot1", "", "shoot", 0, true},
    {"power1", "shoot1", "power+", 70, true},
    {"shoot2", "shoot1", "shoot", 83, true},
    {"power2", "shoot1", "power-", 86, false},
    {"weapon1", "", "weapon", 0, true},
    {"slingshot1", "weapon1", "slingshot", 49, true},
    {"crossbow1", "weapon1", "crossbow", 50, true},
    {"pistol1", "weapon1", "pistol", 51, true},
    {"plasmagun1", "weapon1", "plasmagun", 52, true},
    {"rocketlauncher1", "weapon1", "rocket launcher", 53, true},
    {"Electrogun1", "weapon1", "Electrogun", 54, true},
    {"Nuclearbomb1", "weapon1", "Nuclear bomb", 55, false},
    {"suslik1", "", "&suslik+", 0, true},
};
// clang-format on

TEST(Layout, EveryControlStandsWhereTheLayoutPutsItInDrawingOrder)
{
    // A fresh game for each test, so nothing is left over from another one.
    Fixture f;
    const auto& order = f.form.drawOrder();
    // Must stop the test on a mismatch, because the loop indexes drawOrder() by the table's
    // length.
    ASSERT_EQ(order.size(), std::size(controlCases));
    for (std::size_t i = 0; i < std::size(controlCases); ++i) {
        const ControlCase& c = controlCases[i];
        // Adds the control's name to each failure in this round; the expectations themselves would
        // show only values.
        SCOPED_TRACE(c.name);
        const scene::Control& control = *order[i];
        EXPECT_EQ(control.Name(), c.name);
        EXPECT_EQ(control.Left(), c.left);
        EXPECT_EQ(control.Top(), c.top);
        EXPECT_EQ(control.Height(), c.height);
        EXPECT_EQ(control.Visible(), c.visible);
        // The control's own kind, not its name, picks the branch, so a row with a picture id for a
        // label fails on the caption.
        if (const auto* image = scene::as<scene::Image>(&control)) {
            EXPECT_EQ(control.Width(), c.width);
            EXPECT_EQ(image->Picture().id(), c.content);
        } else if (const auto* label = scene::as<scene::Label>(&control)) {
            // The -1 is checked too, so that a width written into a label's row cannot go
            // unnoticed. The real width is compared with the estimate for the expected caption.
            EXPECT_EQ(c.width, -1);
            EXPECT_EQ(label->Caption(), c.content);
            EXPECT_EQ(control.Width(), scene::estimatedTextWidth(c.content));
        } else {
            // Whatever is neither image nor label is taken to be a shape and dereferenced
            // unchecked; a further kind of control needs its own branch before this one.
            const auto& shape = *scene::as<scene::Shape>(&control);
            EXPECT_EQ(control.Width(), c.width);
            EXPECT_EQ(shape.Pen(), scene::clBlack);
            EXPECT_EQ(shape.Brush(), scene::clWhite);
        }
    }
}

// The same tables, read back as a player's script would read them.
TEST(Layout, EveryValueReadsBackThroughTheScriptDriver)
{
    // Builds one script that only expects and never acts, so each value is read in its starting
    // state. The form comes first, then one line for each control in table order, then the menu
    // items and the timers. A failure that names a line can thus be traced to its row: Shape1 has
    // the second line and Image2, the third row, the fourth.
    std::ostringstream script;
    script << "expect Form1.Left=219 Form1.Top=120 Form1.Width=708 Form1.Height=608 Form1.Color=clBtnFace "
              "Form1.Caption=\"Form1\"\n";
    for (const ControlCase& c : controlCases) {
        const std::string n = c.name;
        // The flag is spelled out as a word because a stream would print a bool as 1 or 0.
        script << "expect " << n << ".Left=" << c.left << ' ' << n << ".Top=" << c.top << ' ' << n
               << ".Height=" << c.height << ' ' << n << ".Visible=" << (c.visible ? "true" : "false");
        // Only the name is at hand here, so its prefix decides which properties are asked for. A
        // control named otherwise falls through to the shape's Pen and Brush. A label's width is
        // left to the first test.
        if (n.starts_with("Label"))
            script << ' ' << n << ".Caption=\"" << c.content << '"';
        else if (n.starts_with("Image"))
            script << ' ' << n << ".Width=" << c.width << ' ' << n << ".Picture=" << c.content;
        else
            script << ' ' << n << ".Width=" << c.width << ' ' << n << ".Pen=#000000 " << n
                   << ".Brush=#ffffff";
        script << '\n';
    }
    // Captions are quoted because some hold a space, such as "rocket launcher". Parents and
    // shortcuts are not asked for here; the menu test covers them.
    for (const MenuCase& c : menuCases)
        script << "expect " << c.name << ".Caption=\"" << c.caption << "\" " << c.name
               << ".Enabled=" << (c.enabled ? "true" : "false") << '\n';
    script << "expect Timer1.Enabled=false Timer1.Interval=100 Timer2.Enabled=true Timer2.Interval=5000 "
              "Timer3.Enabled=false Timer3.Interval=100\n";

    ::script::StringSink out, err;
    // runScript takes no game from this test, only the text and two sinks. Any unmet expectation
    // shows as a nonzero code, and the error text then says which line it was.
    EXPECT_EQ(::script::runScript(script.str(), out, err), 0) << err.text();
}

// Flattens the menu into one list, each bar item before its own items: File1, exit1, move1, left1
// and so on, then compares it with the table by index. The walk goes two levels deep, so items
// nested further down would need a deeper walk to be seen.
TEST(Layout, TheMenuHasEveryItemInOrderWithItsShortcutAndState)
{
    Fixture f;
    std::vector<const scene::MenuItem*> items;
    for (const scene::MenuItem* top : f.form.menuBar()) {
        items.push_back(top);
        for (const scene::MenuItem* item : top->items())
            items.push_back(item);
    }
    // Stops on a missing or extra item, which would otherwise shift each later row or run past the
    // table.
    ASSERT_EQ(items.size(), std::size(menuCases));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuCase& c = menuCases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(items[i]->Name(), c.name);
        // A bar item has a null parent, which is turned into the empty string that the table uses
        // for it.
        EXPECT_EQ(items[i]->parent() ? items[i]->parent()->Name() : "", c.parent);
        EXPECT_EQ(items[i]->Caption(), c.caption);
        EXPECT_EQ(items[i]->shortCut().code, c.shortCut);
        EXPECT_EQ(items[i]->Enabled(), c.enabled);
        // An item has a handler exactly when it opens no submenu: File1 holds exit1 and must have
        // none, while suslik1 stands on the bar without items and must have one.
        EXPECT_EQ(items[i]->hasHandler(), items[i]->items().empty());
    }
}

TEST(Layout, TheFormAndItsTimersStartAsTheLayoutSays)
{
    Fixture f;
    EXPECT_EQ(f.form.Left(), 219);
    EXPECT_EQ(f.form.Top(), 120);
    EXPECT_EQ(f.form.Width(), 708);
    EXPECT_EQ(f.form.Height(), 608);
    EXPECT_EQ(f.form.Caption(), "Form1");
    EXPECT_EQ(f.form.Color(), scene::clBtnFace);

    struct TimerCase {
        const char* name;
        bool enabled;
        int interval;
    };
    // In the order of form.timers(), which is compared by index. Timer2 is the only one that runs
    // from the start.
    const TimerCase timers[] = {{"Timer1", false, 100}, {"Timer2", true, 5000}, {"Timer3", false, 100}};
    ASSERT_EQ(f.form.timers().size(), std::size(timers));
    for (std::size_t i = 0; i < std::size(timers); ++i) {
        SCOPED_TRACE(timers[i].name);
        EXPECT_EQ(f.form.timers()[i]->Name(), timers[i].name);
        EXPECT_EQ(f.form.timers()[i]->Enabled(), timers[i].enabled);
        EXPECT_EQ(f.form.timers()[i]->Interval(), timers[i].interval);
    }
    // Being enabled is not enough: the timer must also be scheduled on the game's clock. Its first
    // tick is due at 5000, one full interval from time 0, not at once.
    EXPECT_EQ(f.clock.nextTickOf(*f.form.Timer2), 5000);

    // The starting values of play, which neither the tables nor the script test cover.
    EXPECT_EQ(f.form.Weapon(), 1);
    EXPECT_EQ(f.form.Power(), 1);
    EXPECT_EQ(f.form.SuslikCount(), 0);
    EXPECT_EQ(f.form.KillCount(), 0);
}

} // namespace
