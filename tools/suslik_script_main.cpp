// suslik-script: runs a script of driver commands against the game, headless,
// on a virtual clock. See docs/script-driver.md.

#include "desktop/picture_store.h"
#include "desktop/scene_painter.h"
#include "game/pictures.h"
#include "tools/script.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

int main(int argc, char* argv[])
{
    if (argc > 2) {
        std::cerr << "usage: suslik-script [FILE | -]\n";
        return 2;
    }
    // Pictures and fonts need a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nor a runtime folder; but Qt looks in one as it starts, and without
    // XDG_RUNTIME_DIR it warns and makes one under /tmp. A private empty one,
    // removed at exit, keeps both quiet.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace();
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    QGuiApplication app(argc, argv);
    const desktop::PictureStore pictures(game::pictureSet);

    tools::ScriptHooks hooks;
    hooks.textWidth = desktop::captionWidth;
    hooks.png = [&pictures](const game::TForm1& form, const std::string& path) -> std::string {
        const QImage image = desktop::renderScene(form, pictures, desktop::nominalClientSize(form));
        if (!image.save(QString::fromStdString(path), "PNG"))
            return "cannot write " + path;
        return {};
    };

    if (argc < 2 || std::strcmp(argv[1], "-") == 0)
        return tools::runScript(std::cin, std::cout, std::cerr, hooks);
    std::ifstream file(argv[1]);
    if (!file) {
        std::cerr << "suslik-script: cannot open " << argv[1] << '\n';
        return 2;
    }
    return tools::runScript(file, std::cout, std::cerr, hooks);
}
