#include "app/desktop_game.h"
#include "desktop/display.h"
#include "desktop/high_dpi.h"

#include <QApplication>

#include <cstdio>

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

    app::DesktopGame game;
    game.window().show();
    return app.exec();
}
