// A long game ends cleanly: after thousands of controls created during play,
// Alt+X ends the event loop with 0 and everything is freed (the sanitize
// build runs this under LeakSanitizer, which fails the run on any leak).

#include "desktop/form_window.h"
#include "desktop/picture_store.h"
#include "desktop/qt_timer_service.h"
#include "desktop/scene_painter.h"
#include "game/suslik.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "tests/headless_main.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CleanExit, AltXAfterTenThousandControlsEndsWithZeroAndFreesEverything)
{
    desktop::QtTimerService timers;
    scene::ClockRandom random([&timers] { return timers.nowMs(); }, 5);
    bool terminated = false;
    scene::Platform platform{timers, random, desktop::captionWidth, [&terminated] {
                                 terminated = true;
                                 QCoreApplication::quit();
                             }};
    desktop::PictureStore pictures;
    auto form = std::make_unique<game::TForm1>(platform);
    auto window = std::make_unique<desktop::FormWindow>(*form, pictures);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    const std::size_t layoutControls = form->drawOrder().size();
    // Susliks come in with their holes: two controls a key press.
    for (int i = 0; i < 5'000; ++i)
        QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(form->drawOrder().size(), layoutControls + 10'000);

    // Let them move and be painted for a while, with a shot in the air.
    form->Timer2->setInterval(1);
    QTest::keyClick(window.get(), Qt::Key_S);
    QElapsedTimer playing;
    playing.start();
    while (playing.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    QTimer::singleShot(0, [&] { QTest::keyClick(window.get(), Qt::Key_X, Qt::AltModifier); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    watchdog.start(10'000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(terminated);

    // In the order main() ends them: the window, then the form with every
    // control, menu item and timer.
    window.reset();
    form.reset();
}

} // namespace

int main(int argc, char** argv) { return runHeadless<QApplication>(argc, argv); }
