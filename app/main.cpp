#include "app/desktop_game.h"
#include "desktop/display.h"
#include "desktop/high_dpi.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (const auto problem = desktop::displayProblem(argc, argv)) {
        std::fputs(problem->c_str(), stderr);
        return 1;
    }
    desktop::useWholeScaleFactors();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(SUSLIK_APP_ID));

    app::DesktopGame game;
    game.window().show();
    return app.exec();
}
