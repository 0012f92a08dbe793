// The real window under Qt's offscreen platform: keys reach the rules
// through the menu's shortcuts, and the window shows the scene.

#include "app/desktop_game.h"
#include "desktop/scene_painter.h"
#include "game/pictures.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <map>
#include <utility>
#include <vector>

#include "tests/headless_main.h"

#include <gtest/gtest.h>

namespace {

// A new fixture, and with it a new game and window, is made for each test, so the tests may leave
// the game in whatever state they like.
class Window : public testing::Test {
protected:
    // Declared first because members are initialised in order, and the references below are bound
    // to parts of this object.
    app::DesktopGame suslik;
    game::TForm1& form = suslik.form();
    desktop::FormWindow& window = suslik.window();
    const desktop::PictureStore& pictures = suslik.pictures();

    void SetUp() override
    {
        // Qt matches a shortcut against the active window, so keys sent before the activation is
        // through could be lost. The fatal assertion in SetUp keeps the test body from running in
        // that case.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the window itself, not to an action, so the shortcut lookup is part of
        // what is tested.
        QTest::keyClick(&window, key, modifiers);
    }
};

TEST_F(Window, ShortcutsRunTheirCommands)
{
    // Two steps right and one left, 8 pixels each: 232 + 8 + 8 - 8 = 240. Image2 has to end at the
    // same place.
    press(Qt::Key_L);
    press(Qt::Key_L);
    press(Qt::Key_K);
    EXPECT_EQ(form.Image1->Left(), 240);
    EXPECT_EQ(form.Image2->Left(), 240);

    // F raises the power to 2, which enables power2. That is why V works here, while the next test
    // finds it disabled at power 1.
    press(Qt::Key_F);
    EXPECT_EQ(form.Power(), 2);
    EXPECT_TRUE(window.actionFor(*form.power2)->isEnabled());
    press(Qt::Key_V);
    EXPECT_EQ(form.Power(), 1);

    press(Qt::Key_5);
    EXPECT_EQ(form.Image1->Picture().id(), "rocket-launcher-ready");

    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(form.SuslikCount(), 1);
}

TEST_F(Window, DisabledCommandsDoNothing)
{
    // Checked first, since the key presses below would prove nothing if these commands were
    // enabled.
    ASSERT_FALSE(window.actionFor(*form.power2)->isEnabled());
    ASSERT_FALSE(window.actionFor(*form.Nuclearbomb1)->isEnabled());
    press(Qt::Key_V);
    press(Qt::Key_7);
    EXPECT_EQ(form.Power(), 1);
    EXPECT_EQ(form.Weapon(), 1);
    EXPECT_FALSE(form.Image3->Visible());

    press(Qt::Key_S); // a shot locks the weapon commands until it ends
    EXPECT_FALSE(window.actionFor(*form.pistol1)->isEnabled());
    // Key 3 comes while the shot is still under way, so the weapon has to stay at 1.
    press(Qt::Key_3);
    EXPECT_EQ(form.Weapon(), 1);
}

// Notes which command each key reaches, and stops it there.
class CommandRecorder final : public QObject {
public:
    explicit CommandRecorder(desktop::FormWindow& window, const scene::Form& form) : window_(window)
    {
        // Covers the menu bar's entries and the items directly under them, two levels in all.
        for (scene::MenuItem* top : form.menuBar()) {
            watch(*top);
            for (scene::MenuItem* item : top->items())
                watch(*item);
        }
    }

    // Empties the note as it hands it over, so a key that reaches nothing reads as null and not as
    // the command before it.
    const scene::MenuItem* take() { return std::exchange(reached_, nullptr); }

private:
    void watch(scene::MenuItem& item)
    {
        QAction* action = window_.actionFor(item);
        // Qt delivers a matched shortcut to the action as an event. Filtering it there keeps the
        // command from running, so Alt+X doesn't end the game halfway through the walk and no
        // command changes what is enabled for the keys after it.
        action->installEventFilter(this);
        actions_[action] = &item;
        // The menu bar triggers its own commands' accelerators directly.
        connect(action, &QAction::triggered, this, [this, &item] { reached_ = &item; });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        // The filter is installed only by watch(), which also enters the action in the map, so
        // both the cast and at() hold.
        reached_ = actions_.at(static_cast<QAction*>(watched));
        return true;
    }

    desktop::FormWindow& window_;
    std::map<QAction*, const scene::MenuItem*> actions_;
    const scene::MenuItem* reached_ = nullptr;
};

TEST_F(Window, EveryKeyReachesTheCommandTheHeadlessGameGivesIt)
{
    CommandRecorder recorder(window, form);
    std::vector<Qt::Key> keys;
    // Qt's codes for digits and capital letters are their ASCII codes and run without gaps, so a
    // plain loop reaches them and char(key) prints them.
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
        keys.push_back(Qt::Key(key));
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        keys.push_back(Qt::Key(key));
    int commands = 0;
    for (const bool alt : {false, true}) {
        for (const Qt::Key key : keys) {
            const scene::ShortCut shortCut{(alt ? scene::ShortCut::alt : 0) + int(key)};
            const scene::MenuItem* expected = form.commandForKey(shortCut);
            press(key, alt ? Qt::AltModifier : Qt::NoModifier);
            const scene::MenuItem* reached = recorder.take();
            EXPECT_EQ(reached, expected)
                << (alt ? "Alt+" : "") << char(key) << " reached " << (reached ? reached->Name() : "nothing")
                << ", not " << (expected ? expected->Name() : "nothing");
            // Counts the keys that should reach something. Without the total, a walk in which both
            // sides were null throughout would pass.
            commands += expected != nullptr;
        }
    }
    // K L F S 1-6 and Alt+X, Alt+S; V and 7 are disabled at the start.
    EXPECT_EQ(commands, 12);
}

TEST_F(Window, HoldingAKeyRunsItsCommandOncePerRepeat)
{
    QTest::keyPress(&window, Qt::Key_K);
    // The last argument marks the press as an auto-repeat. One real press and three repeats make
    // four steps of 8: 232 - 32 = 200.
    for (int repeat = 0; repeat < 3; ++repeat)
        QTest::simulateEvent(&window, true, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"), true);
    QTest::keyRelease(&window, Qt::Key_K);
    EXPECT_EQ(form.Image1->Left(), 232 - 4 * 8);
}

TEST_F(Window, TheOuterSizeFollowsTheFormFrameIncluded)
{
    EXPECT_EQ(window.frameGeometry().size(), QSize(708, 608));
    // The form's size counts the window frame, so the frame geometry is compared and not the
    // client area.
    form.setWidth(300);
    form.setHeight(200);
    EXPECT_EQ(window.frameGeometry().size(), QSize(300, 200));
}

TEST_F(Window, TheMenuBarCarriesTheMenuInOrder)
{
    QStringList titles;
    // The texts are compared with their ampersand, which marks the letter that Alt reaches: S in
    // the last entry.
    for (const QAction* action : window.menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"File", "move", "shoot", "weapon", "&suslik+"}));
    EXPECT_FALSE(window.menuBar()->isNativeMenuBar());
    EXPECT_EQ(window.actionFor(*form.exit1)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
}

TEST_F(Window, ShowsTheFieldAndTheGunnerWhereTheLayoutPutsThem)
{
    // RGB32 on both sides of the later comparisons keeps a difference in pixel format from
    // counting as a difference in the picture.
    const QImage shot = window.view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(shot.pixel(0, 32)), QColor(Qt::black)) << "the field's outline";
    EXPECT_EQ(QColor(shot.pixel(512, 544)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(100, 100)), QColor(Qt::white)) << "the field";
    EXPECT_EQ(QColor(shot.pixel(100, 10)), desktop::toQColor(scene::clBtnFace)) << "above the field";

    const QImage gunner = pictures.pixmap(game::picture("slingshot-ready")).toImage();
    // The 64 x 64 picture covers rows 480 to 543 and so stands directly on the outline's row 544.
    EXPECT_EQ(shot.copy(232, 480, 64, 64), gunner.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Window, APaintItDidNotAskForStillLeavesNothingStaleOnScreen)
{
    // The window's paints take the form's change list. One that Qt asks for
    // in a corner (an uncovered part, say) between a change and the
    // window's own frame must not swallow what the list names elsewhere.
    const QPoint at = window.view().mapTo(&window, QPoint(0, 0));
    // Reads back what the window last put on screen. view().grab() would paint afresh and hide a
    // stale area. `at` skips what lies above the view, such as the menu bar.
    const auto onScreen = [&] {
        return window.screen()
            ->grabWindow(window.winId(), at.x(), at.y(), window.view().width(), window.view().height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // Leaves time for the frames still due, so that `before` holds a settled picture.
    QTest::qWait(3 * desktop::FormWindow::frameMs);
    const QImage before = onScreen();
    const int left = form.Image1->Left();
    form.Image1->setLeft(left - 200); // the gunner, from 232 to 32
    // repaint() paints at once, ahead of the window's next frame. Its corner touches neither the
    // gunner's old place (x 232 to 295) nor the new one (x 32 to 95).
    window.view().repaint(QRect(500, 0, 10, 10));
    QTest::qWait(3 * desktop::FormWindow::frameMs);
    const QImage after = onScreen();
    const QImage whole = window.view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), whole.size());
    // Shows that the move became visible; the comparison after it covers the whole view, the place
    // the gunner left included.
    EXPECT_NE(after.copy(32, 480, 64, 64), before.copy(32, 480, 64, 64)) << "the gunner's new place";
    EXPECT_TRUE(after == whole) << "what is on screen is what a whole repaint draws";
}

TEST_F(Window, TheGameTimerMovesSusliksInRealTime)
{
    // With a 5 ms period, the 100 ms wait has room for about twenty ticks.
    form.Timer2->setInterval(5);
    press(Qt::Key_S, Qt::AltModifier);
    const int start = form.Susliks()[0]->Top();
    QTest::qWait(100);
    EXPECT_LT(form.Susliks()[0]->Top(), start) << "it climbs out of its hole";
}

TEST_F(Window, AltXEndsTheEventLoopWithZero)
{
    // The zero timer fires once exec() is running; an exit asked for before that would have no
    // loop to end.
    QTimer::singleShot(0, [this] { press(Qt::Key_X, Qt::AltModifier); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If Alt+X fails to end the loop, this ends it after five seconds with 3, so the test fails
    // and doesn't hang.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    watchdog.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(suslik.hasEnded());
}

} // namespace

int main(int argc, char** argv) { return runHeadless<QApplication>(argc, argv); }
