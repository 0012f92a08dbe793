// The Electrogun's flight in the real window on Qt's precise timers, under
// whatever platform the program is given (on Windows, or under Wine, the
// windows one): 59 ticks of 10 ms, 590 ms from the shot until Timer1 stops.
// Wine's timers run slow in the first seconds of a process, so the flights
// are timed after a warm-up, and the middle one of five counts; each flight
// is a fresh game, which has one Electrogun charge.

#include "app/desktop_game.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// From the shot to Timer1's stop, in milliseconds, watched every millisecond.
double electrogunFlightMs()
{
    app::DesktopGame suslik(1);
    game::TForm1& form = suslik.form();
    suslik.window().show();
    runEventLoopFor(200);

    form.Electrogun1->Click();
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!form.Timer1->Enabled())
            loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit); // a flight that never ends
    clock.start();
    form.shoot2->Click();
    watch.start(1);
    loop.exec();
    return clock.nsecsElapsed() / 1e6;
}

TEST(ElectrogunFlight, LastsFiveHundredNinetyMillisecondsAfterTheFirstSeconds)
{
    // The warm-up: a few seconds, then a flight that is not counted.
    runEventLoopFor(3000);
    std::printf("warm-up flight: %.1f ms\n", electrogunFlightMs());
    std::array<double, 5> flights{};
    for (double& flight : flights) {
        flight = electrogunFlightMs();
        std::printf("flight: %.1f ms\n", flight);
    }
    std::sort(flights.begin(), flights.end());
    EXPECT_NEAR(flights[2], 590, 590 * 0.05) << "the middle of five flights";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
