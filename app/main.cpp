#include "app/launch.h"
#include "app/options.h"
#include "desktop/display.h"
#include "desktop/high_dpi.h"

#include <QApplication>

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // What it prints ends its lines as everywhere else: no CR LF for "\n".
    for (std::FILE* stream : {stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
#endif
    app::Options options = app::parseOptions(argc, argv);
    if (options.exitCode)
        return *options.exitCode;
    if (const auto problem = desktop::displayProblem(argc, argv)) {
        std::fputs(problem->c_str(), stderr);
        return 1;
    }
    desktop::useWholeScaleFactors();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(SUSLIK_APP_ID));

    return app::launch(options);
}
