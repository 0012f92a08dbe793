// suslik-startup-probe game|bare: starts either the game, as app/main.cpp
// does (desktop::DesktopGame), or a bare Qt main window with a menu bar;
// prints the monotonic clock in nanoseconds once the first frame has been
// painted, and exits.

#include "app/desktop_game.h"
#include "desktop/high_dpi.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Reports the end of the first paint of `widget`, once the paint is done.
class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 || (std::strcmp(argv[1], "game") != 0 && std::strcmp(argv[1], "bare") != 0)) {
        std::fputs("usage: suslik-startup-probe game|bare\n", stderr);
        return 2;
    }
    const bool game = std::strcmp(argv[1], "game") == 0;
    desktop::useScreenScaleFactors();
    QApplication app(argc, argv);
    FirstPaint firstPaint;

    if (!game) {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("exit"));
        auto* client = new QWidget(&window);
        window.setCentralWidget(client);
        window.resize(704, 562);
        client->installEventFilter(&firstPaint);
        window.show();
        return app.exec();
    }

    app::DesktopGame suslik;
    suslik.window().view().installEventFilter(&firstPaint);
    suslik.window().show();
    return app.exec();
}
