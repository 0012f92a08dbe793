// The real window under Qt's offscreen platform: keys reach the rules
// through the menu's shortcuts, and the window shows the scene.

#include "desktop/form_window.h"
#include "desktop/picture_store.h"
#include "desktop/qt_timer_service.h"
#include "desktop/scene_painter.h"
#include "game/pictures.h"
#include "game/suslik.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "tests/headless_main.h"

#include <gtest/gtest.h>

namespace {

class Window : public testing::Test {
protected:
    desktop::QtTimerService timers;
    scene::ClockRandom random{[this] { return timers.nowMs(); }};
    bool terminated = false;
    scene::Platform platform{timers, random, desktop::captionWidth, [this] {
                                 terminated = true;
                                 QCoreApplication::quit();
                             }};
    desktop::PictureStore pictures;
    game::TForm1 form{platform};
    desktop::FormWindow window{form, pictures};

    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&window, key, modifiers);
    }
};

TEST_F(Window, ShortcutsRunTheirCommands)
{
    press(Qt::Key_L);
    press(Qt::Key_L);
    press(Qt::Key_K);
    EXPECT_EQ(form.Image1->Left(), 240);
    EXPECT_EQ(form.Image2->Left(), 240);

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
    ASSERT_FALSE(window.actionFor(*form.power2)->isEnabled());
    ASSERT_FALSE(window.actionFor(*form.Nuclearbomb1)->isEnabled());
    press(Qt::Key_V);
    press(Qt::Key_7);
    EXPECT_EQ(form.Power(), 1);
    EXPECT_EQ(form.Weapon(), 1);
    EXPECT_FALSE(form.Image3->Visible());

    press(Qt::Key_S); // a shot locks the weapon commands until it ends
    EXPECT_FALSE(window.actionFor(*form.pistol1)->isEnabled());
    press(Qt::Key_3);
    EXPECT_EQ(form.Weapon(), 1);
}

TEST_F(Window, HoldingAKeyRunsItsCommandOncePerRepeat)
{
    QTest::keyPress(&window, Qt::Key_K);
    for (int repeat = 0; repeat < 3; ++repeat)
        QTest::simulateEvent(&window, true, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"), true);
    QTest::keyRelease(&window, Qt::Key_K);
    EXPECT_EQ(form.Image1->Left(), 232 - 4 * 8);
}

TEST_F(Window, TheOuterSizeFollowsTheFormFrameIncluded)
{
    EXPECT_EQ(window.frameGeometry().size(), QSize(708, 608));
    form.setWidth(300);
    form.setHeight(200);
    EXPECT_EQ(window.frameGeometry().size(), QSize(300, 200));
}

TEST_F(Window, TheMenuBarCarriesTheMenuInOrder)
{
    QStringList titles;
    for (const QAction* action : window.menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"File", "move", "shoot", "weapon", "&suslik+"}));
    EXPECT_FALSE(window.menuBar()->isNativeMenuBar());
    EXPECT_EQ(window.actionFor(*form.exit1)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
}

TEST_F(Window, ShowsTheFieldAndTheGunnerWhereTheLayoutPutsThem)
{
    const QImage shot = window.view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(shot.pixel(0, 32)), QColor(Qt::black)) << "the field's outline";
    EXPECT_EQ(QColor(shot.pixel(512, 544)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(100, 100)), QColor(Qt::white)) << "the field";
    EXPECT_EQ(QColor(shot.pixel(100, 10)), desktop::toQColor(scene::clBtnFace)) << "above the field";

    const QImage gunner = pictures.pixmap(game::picture("slingshot-ready")).toImage();
    EXPECT_EQ(shot.copy(232, 480, 64, 64), gunner.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Window, TheGameTimerMovesSusliksInRealTime)
{
    form.Timer2->setInterval(5);
    press(Qt::Key_S, Qt::AltModifier);
    const int start = form.Susliks()[0]->Top();
    QTest::qWait(100);
    EXPECT_LT(form.Susliks()[0]->Top(), start) << "it climbs out of its hole";
}

TEST_F(Window, AltXEndsTheEventLoopWithZero)
{
    QTimer::singleShot(0, [this] { press(Qt::Key_X, Qt::AltModifier); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    watchdog.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(terminated);
}

} // namespace

int main(int argc, char** argv) { return runHeadless<QApplication>(argc, argv); }
