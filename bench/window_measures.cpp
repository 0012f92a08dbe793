// Figures of the real window under the offscreen platform, of start-up, and
// of memory: measured once each, in wall-clock or process time.

#include "bench/window_measures.h"

#include "app/desktop_game.h"
#include "bench/paint_bench.h"
#include "desktop/scene_painter.h"
#include "game/pictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTest>

#ifdef SUSLIK_BENCH_XCB
#include <xcb/xcb.h>
#endif

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bench {
namespace {

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Bytes the heap has handed out and not taken back.
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The game in its window, wired as main() wires it: Qt timers, the random
// source reseeded from their clock.
struct WindowedGame {
    WindowedGame() : suslik(3)
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            std::fputs("suslik_bench: the window did not become active\n", stderr);
        runEventLoopFor(50); // the first frame
    }

    app::DesktopGame suslik;
    game::TForm1& form = suslik.form();
    desktop::FormWindow& window = suslik.window();
    desktop::QtTimerService& timers = suslik.timers();
};

class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Waits until the display server has done what it was asked so far: under
// X, one round trip, so that a frame counts until the server has put it on
// the screen. Other platforms have nothing to wait for.
void waitForDisplay()
{
#ifdef SUSLIK_BENCH_XCB
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
}

// The window's frame for what the scene reports dirty, as a player sees it:
// from handing the dirty region to Qt until the view has painted it, the
// backing store has been flushed and the display server has taken it.
double frameMs(WindowedGame& game, const PaintCounter& counter)
{
    const int before = counter.paints;
    QElapsedTimer frame;
    frame.start();
    game.window.view().flush(game.form);
    while (counter.paints == before && frame.elapsed() < 1000)
        QCoreApplication::processEvents();
    waitForDisplay();
    return double(frame.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The least that frame needs, timed as the frame is.
double frameFloorMs(const game::TForm1& form, QSize client)
{
    SurfaceWrite write(client, &form);
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) {
        QElapsedTimer floor;
        floor.start();
        write();
        times.push_back(double(floor.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// The platform the window figures are measured on, for their labels.
std::string platformName() { return QGuiApplication::platformName().toStdString(); }

} // namespace

std::string sceneKind(std::size_t susliks, std::size_t trophies)
{
    return trophies <= susliks + reachableTrophiesBeyondSusliks ? "play" : "stress";
}

std::vector<Measure> measureMemory()
{
    std::vector<Measure> measures;
    const desktop::PictureStore pictures(::game::pictureSet);
    for (const int size : sizes) {
        HeadlessGame game(11, desktop::CaptionWidth());
        const double before = heapBytes();
        addSusliks(game.form, size);
        const double perSuslik = (heapBytes() - before) / size;
        measures.push_back({"memory per suslik and its hole, " + std::to_string(size) + " susliks (heap)",
                            format("%.0f bytes", perSuslik), "-", "", "-", true});
    }
    for (const int size : sizes) {
        HeadlessGame game(11, desktop::CaptionWidth());
        addSusliks(game.form, 1'000);
        QImage target(desktop::nominalClientSize(game.form), QImage::Format_RGB32);
        const auto paint = [&] {
            QPainter painter(&target);
            desktop::paintScene(painter, game.form, pictures, target.rect());
        };
        paint();
        const double before = heapBytes();
        winTrophies(game, std::size_t(size));
        paint();
        const double perTrophy = (heapBytes() - before) / double(game.form.Trophies().size());
        measures.push_back({"memory per trophy, " + std::to_string(game.form.Trophies().size()) +
                                " trophies (heap, painted)",
                            format("%.0f bytes", perTrophy), "-", "", "<= 200 bytes", perTrophy <= 200});
    }
    return measures;
}

std::vector<Measure> measureStartup()
{
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/suslik-startup-probe");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const auto once = [&](const QString& mode) -> double {
        QProcess process;
        process.setProcessEnvironment(environment);
        const std::int64_t start = monotonicNs();
        process.start(probe, {mode});
        if (!process.waitForFinished(30'000) || process.exitCode() != 0)
            return NAN;
        const std::int64_t painted = process.readAllStandardOutput().trimmed().toLongLong();
        return double(painted - start) / 1e6;
    };
    std::vector<double> game, bare;
    once(QStringLiteral("game")); // warm the caches
    once(QStringLiteral("bare"));
    for (int i = 0; i < 9; ++i) {
        game.push_back(once(QStringLiteral("game")));
        bare.push_back(once(QStringLiteral("bare")));
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double g = median(game), b = median(bare);
    return {{"start to first painted frame (median of 9)", format("%.1f ms", g), format("%.1f ms", b),
             format("%.2fx", g / b), "<= 1.5x", g / b <= 1.5}};
}

std::vector<Measure> measureWindow()
{
    std::vector<Measure> measures;

    // The Electrogun's flight: 59 ticks of 10 ms.
    {
        std::vector<double> flights;
        for (int i = 0; i < 3; ++i) {
            WindowedGame game;
            game.form.Electrogun1->Click();
            QElapsedTimer flight;
            game.form.shoot2->Click();
            flight.start();
            while (game.form.Timer1->Enabled())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            flights.push_back(double(flight.nsecsElapsed()) / 1e6);
        }
        const double worst = *std::max_element(flights.begin(), flights.end(), [](double a, double b) {
            return std::abs(a - 590) < std::abs(b - 590);
        });
        measures.push_back({"Electrogun flight, 59 ticks at 10 ms (worst of 3)", format("%.1f ms", worst),
                            "590 ms", format("%+.1f %%", 100 * (worst - 590) / 590), "590 ms +- 5 %",
                            std::abs(worst - 590) <= 0.05 * 590});
    }

    // Timer2 at 1 ms over a field made as play makes it. Susliks placed by
    // "&suslik+" end the game within 146 ticks, so the run is cut into
    // windows of 100 ms; between windows Timer2 is slowed to 5 s, the
    // susliks are put back and the window repaints (none of it counted).
    const auto timer2AtOneMs = [&](const std::string& what, int susliks, std::size_t trophies, double goal) {
        WindowedGame game;
        addSusliks(game.form, susliks);
        winTrophies(game.form, trophies);
        game.form.Timer2->setInterval(5000);
        const Positions start(game.form);
        runEventLoopFor(100);
        PaintCounter counter;
        game.window.view().installEventFilter(&counter);
        double ticks = 0, requested = 0, seconds = 0, cpu = 0;
        int paints = 0;
        for (int window = 0; window < 5; ++window) {
            const std::uint64_t ticksBefore = game.timers.ticksDelivered();
            const int paintsBefore = counter.paints;
            const double cpuBefore = cpuSeconds();
            QElapsedTimer wall;
            game.form.Timer2->setInterval(1);
            wall.start();
            runEventLoopFor(100);
            const double elapsed = double(wall.nsecsElapsed()) / 1e9;
            game.form.Timer2->setInterval(5000);
            ticks += double(game.timers.ticksDelivered() - ticksBefore);
            requested += elapsed * 1000.0;
            seconds += elapsed;
            cpu += cpuSeconds() - cpuBefore;
            paints += counter.paints - paintsBefore;
            start.restore(game.form);
            runEventLoopFor(50);
        }
        game.window.view().removeEventFilter(&counter);
        const bool stillPlaying = game.form.Timer2->Enabled();
        measures.push_back({"Timer2 at 1 ms, " + what + ": ticks delivered",
                            format("%.0f", ticks) + (stillPlaying ? "" : " (game over!)"),
                            format("%.0f requested", requested), format("%.1f %%", 100 * ticks / requested),
                            goal > 0 ? format(">= %.0f %%", 100 * goal) : "-",
                            stillPlaying && ticks >= goal * requested});
        measures.push_back({"  ... frames painted meanwhile", format("%.1f per second", paints / seconds),
                            "60 Hz display", "", "<= about 62", paints / seconds <= 62.5});
        measures.push_back({"  ... process CPU meanwhile", format("%.0f %% of one core", 100 * cpu / seconds),
                            "-", "", "-", true});
    };
    // The timer's own floor on this machine: a field that costs next to
    // nothing to tick and to paint.
    timer2AtOneMs("10 susliks (floor: the timer itself)", 10, 0, 0.0);
    timer2AtOneMs("10 000 susliks spread", 10'000, 0, 0.95);
    timer2AtOneMs("1 000 susliks over 10 000 trophies", 1'000, 10'000, 0.95);

    // The frame after a Timer2 tick, every suslik moving, and the strike's
    // hitch: the strike's handler, then the next three frames.
    const auto frames = [&](int susliks, double goal) {
        WindowedGame game;
        addSusliks(game.form, susliks);
        PaintCounter counter;
        game.window.view().installEventFilter(&counter);
        const Positions start(game.form);
        const QSize client = game.window.view().size();
        frameMs(game, counter); // the first frame after the susliks came
        std::vector<double> times;
        for (int tick = 0; tick < 60; ++tick) {
            if (tick % safeTicks == 0)
                start.restore(game.form);
            game.form.Timer2Timer();
            times.push_back(frameMs(game, counter));
        }
        const double floor = frameFloorMs(game.form, client), frame = median(times);
        game.window.view().removeEventFilter(&counter);
        measures.push_back(
            {"frame after a Timer2 tick, " + std::to_string(susliks) + " susliks moving, window (" +
                 platformName() + ", play), median of 60",
             format("%.2f ms", frame) + format(" (max %.1f)", *std::max_element(times.begin(), times.end())),
             format("%.3f ms (write + read)", floor), format("%.1fx", frame / floor),
             format("<= %.0fx", goal), frame <= goal * floor});
    };
    // What the window's frame costs with next to nothing of the scene's in
    // it: the whole client area of the field without susliks, repainted,
    // flushed and taken by the display server. Every frame after a tick of
    // many moving susliks repaints the whole client area too, so this is
    // the part of its cost that is Qt's and the display server's.
    {
        WindowedGame game;
        PaintCounter counter;
        game.window.view().installEventFilter(&counter);
        std::vector<double> times;
        for (int i = 0; i < 60; ++i) {
            game.form.invalidateAll();
            times.push_back(frameMs(game, counter));
        }
        const double floor = frameFloorMs(game.form, game.window.view().size()), frame = median(times);
        game.window.view().removeEventFilter(&counter);
        measures.push_back({"whole window repainted with no suslik in it (" + platformName() +
                                "): Qt's and the display server's part of a frame, median of 60",
                            format("%.2f ms", frame), format("%.3f ms (write + read)", floor),
                            format("%.1fx", frame / floor), "-", true});
    }
    frames(10'000, 5);
    frames(100'000, 10);

    const auto strike = [&](int susliks, double goalMs) {
        std::vector<double> handler, first, later, settling, settlingFloor;
        for (int run = 0; run < 3; ++run) {
            WindowedGame game;
            addSusliks(game.form, susliks);
            winTrophies(game.form, 100);
            PaintCounter counter;
            game.window.view().installEventFilter(&counter);
            for (int tick = 0; tick < 5; ++tick) { // the still controls settle
                game.form.Timer2Timer();
                frameMs(game, counter);
            }
            game.form.Nuclearbomb1->Click();
            QElapsedTimer strikeTime;
            strikeTime.start();
            game.form.Timer1Timer();
            handler.push_back(double(strikeTime.nsecsElapsed()) / 1e6);
            // The kills bring Timer2 down to 1 ms; here the ticks come from
            // the benchmark, one before each frame, as they would in play.
            game.form.Timer2->setInterval(5000);
            first.push_back(frameMs(game, counter));
            double worst = 0;
            for (int frame = 0; frame < 2; ++frame) {
                game.form.Timer2Timer();
                worst = std::max(worst, frameMs(game, counter));
            }
            later.push_back(worst);
            // The next frame is the one in which the moved holes and the
            // new trophies, unchanged since, settle: outside the hitch's
            // three frames, but a frame a player sees too.
            game.form.Timer2Timer();
            settling.push_back(frameMs(game, counter));
            settlingFloor.push_back(frameFloorMs(game.form, game.window.view().size()));
            game.window.view().removeEventFilter(&counter);
        }
        const auto range = [](const std::vector<double>& v, const char* digits = "%.1f") {
            return format(digits, *std::min_element(v.begin(), v.end())) + "-" +
                   format(digits, *std::max_element(v.begin(), v.end()));
        };
        double hitch = 0;
        for (std::size_t i = 0; i < handler.size(); ++i)
            hitch = std::max({hitch, handler[i] + first[i], later[i]});
        const std::string size = std::to_string(susliks);
        measures.push_back({"strike's hitch on " + size + " susliks: handler + frame, worst of 3 (" +
                                platformName() + ", play)",
                            format("%.1f ms", hitch), "one 60 Hz frame", "", format("<= %.1f ms", goalMs),
                            hitch <= goalMs});
        measures.push_back({"  ... handler, first frame, worst later frame (ms, 3 strikes)",
                            range(handler) + ", " + range(first) + ", " + range(later), "-", "", "-", true});
        std::vector<double> settlingRatio;
        for (std::size_t i = 0; i < settling.size(); ++i)
            settlingRatio.push_back(settling[i] / settlingFloor[i]);
        measures.push_back(
            {"  ... the fourth frame, where what the strike moved settles (ms, 3 strikes, play)",
             range(settling), range(settlingFloor, "%.3f") + " ms (write + read)",
             range(settlingRatio, "%.0f") + "x", "-", true});
    };
    strike(10'000, 1000.0 / 60);
    strike(100'000, 50);

    // Nothing moving: no susliks, Timer2 at its 5 s.
    {
        WindowedGame game;
        runEventLoopFor(200);
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runEventLoopFor(3'000);
        const double cpuMs = (cpuSeconds() - cpuBefore) * 1000.0;
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        measures.push_back({"idle window, nothing moving: CPU", format("%.1f ms per second", cpuMs / seconds),
                            "-", "", "about 0", cpuMs / seconds <= 5.0});
    }
    return measures;
}

} // namespace bench
