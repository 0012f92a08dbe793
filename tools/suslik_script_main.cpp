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
#include <filesystem>
#include <optional>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Why `name` cannot be a picture in the pictures folder, or nothing: a
// picture is a plain file name there, never a path out of it, nor a link.
std::string pictureNameProblem(const std::string& folder, std::string_view name)
{
    if (name == "." || name == ".." || name.find_first_of("/\\:") != std::string_view::npos)
        return "a picture is named by a plain file name, written into the --pictures folder";
    std::error_code code;
    if (std::filesystem::is_symlink(std::filesystem::path(folder) / std::filesystem::path(name), code))
        return "it is a link, which png does not follow";
    return {};
}

} // namespace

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
    return tools::runScriptProgram(argc, argv, [&](const tools::DriverSetup& setup) {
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

        script::Hooks hooks;
        hooks.textWidth = desktop::CaptionWidth();
        if (setup.picturesFolder.empty()) {
            hooks.noPng = "png writes pictures only into a folder named by --pictures DIR";
            return hooks;
        }
        hooks.png = [&pictures = *pictures, folder = setup.picturesFolder](
                        const game::TForm1& form, const std::string& name) -> std::string {
            if (std::string problem = pictureNameProblem(folder, name); !problem.empty())
                return problem;
            const QImage image = desktop::renderScene(form, pictures, desktop::nominalClientSize(form));
            // Encoded first, then written and flushed with every error checked:
            // a full disk shows only when the bytes leave the buffer.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG"))
                return "cannot encode the picture";
            QFile file(QString::fromStdString(folder) + QLatin1Char('/') + QString::fromStdString(name));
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
