/*
 * Connects the output streams and reads the options before any QApplication exists, so that a help
 * text, a mistake or an unusable display ends the process early. Only then come the scale factors,
 * the QApplication and launch().
 */
#include "app/launch.h"
#include "app/messages.h"
#include "app/options.h"
#include "desktop/display.h"
#include "desktop/high_dpi.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    app::connectToTerminal();
    const app::Options options = app::parseOptions(app::commandLine(argc, argv));
    if (options.exitCode)
        return app::answer(options, argc, argv);
    if (const auto problem = desktop::displayProblem(argc, argv)) {
        app::print(stderr, QString::fromStdString(*problem));
        return 1;
    }
    desktop::useScreenScaleFactors();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(SUSLIK_APP_ID));

    return app::launch(options);
}
