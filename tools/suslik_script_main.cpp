// suslik-script: runs a script of driver commands against the game, headless,
// on a virtual clock. See docs/script-driver.md.

#include "desktop/picture_store.h"
#include "desktop/scene_painter.h"
#include "game/pictures.h"
#include "tools/driver_fonts.h"
#include "tools/script_program.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // The same bytes in and out as everywhere else: no CR LF for "\n".
    for (std::FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
#endif
    std::optional<QTemporaryDir> runtime;
    std::optional<QGuiApplication> app;
    std::optional<desktop::PictureStore> pictures;
    return tools::runScriptProgram(argc, argv, [&] {
        // Pictures and fonts need a GUI application, but never a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Nor a runtime folder; but Qt looks in one as it starts, and without
        // XDG_RUNTIME_DIR it warns and makes one under /tmp. A private empty one,
        // removed at exit, keeps both quiet.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtime.emplace();
            if (runtime->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
        }
        tools::findDriverFonts();
        app.emplace(argc, argv);
        pictures.emplace(game::pictureSet);

        tools::ScriptHooks hooks;
        hooks.textWidth = desktop::CaptionWidth();
        hooks.png = [&pictures = *pictures](const game::TForm1& form,
                                            const std::string& path) -> std::string {
            const QImage image = desktop::renderScene(form, pictures, desktop::nominalClientSize(form));
            // Encoded first, then written and flushed with every error checked:
            // a full disk shows only when the bytes leave the buffer.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG"))
                return "cannot encode the picture";
            QFile file(QString::fromStdString(path));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
                !file.flush())
                return file.errorString().toStdString();
            file.close();
            if (file.error() != QFileDevice::NoError)
                return file.errorString().toStdString();
            return {};
        };
        return hooks;
    });
}
