// A long game ends cleanly: after thousands of controls created during play,
// Alt+X ends the event loop with 0 and everything is freed (the sanitize
// build runs this under LeakSanitizer, which fails the run on any leak).

#include "app/desktop_game.h"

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
    auto suslik = std::make_unique<app::DesktopGame>(5);
    game::TForm1* form = &suslik->form();
    desktop::FormWindow* window = &suslik->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    const std::size_t layoutControls = form->drawOrder().size();
    // Susliks come in with their holes: two controls a key press.
    for (int i = 0; i < 5'000; ++i)
        QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(form->drawOrder().size(), layoutControls + 10'000);

    // Let them move and be painted for a while, with a shot in the air.
    form->Timer2->setInterval(1);
    QTest::keyClick(window, Qt::Key_S);
    QElapsedTimer playing;
    playing.start();
    while (playing.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    QTimer::singleShot(0, [&] { QTest::keyClick(window, Qt::Key_X, Qt::AltModifier); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    watchdog.start(10'000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(suslik->hasEnded());

    // As main() ends it: the window, then the form with every control, menu
    // item and timer.
    suslik.reset();
}

} // namespace

int main(int argc, char** argv) { return runHeadless<QApplication>(argc, argv); }
