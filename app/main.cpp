#include "desktop/display.h"
#include "desktop/form_window.h"
#include "desktop/high_dpi.h"
#include "desktop/picture_store.h"
#include "desktop/qt_timer_service.h"
#include "desktop/scene_painter.h"
#include "game/suslik.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char* argv[])
{
    if (!desktop::hasDisplay()) {
        std::fputs("suslik: no display to open a window on; run it in a desktop session, or "
                   "headless as: xvfb-run -a build/suslik\n",
                   stderr);
        return 1;
    }
    desktop::useWholeScaleFactors();
    QApplication app(argc, argv);

    desktop::QtTimerService timers;
    scene::ClockRandom random([&timers] { return timers.nowMs(); }, std::random_device{}());
    scene::Platform platform{timers, random, desktop::captionWidth, [] { QCoreApplication::quit(); }};
    desktop::PictureStore pictures;
    game::TForm1 form1(platform);
    desktop::FormWindow window(form1, pictures);
    window.show();
    return app.exec();
}
