// suslik-script: runs a script of driver commands against the game, headless,
// on a virtual clock. See docs/script-driver.md.

#include "desktop/picture_store.h"
#include "desktop/scene_painter.h"
#include "game/pictures.h"
#include "tools/script.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

constexpr std::string_view usage = "usage: suslik-script [FILE | -]\n";
constexpr std::string_view help = R"(
Runs the game headless on a virtual clock, one command a line, from FILE or
from standard input (FILE missing or -). Commands: press ITEM, key KEY,
advance MS, tick TIMER [N], random V..., seed N, print EXPR...,
expect EXPR=VALUE..., png FILE. A file named like an option: ./-name.

Exit codes: 0 the script ran to its end, 1 an expect failed, 2 a bad script,
file or option. See docs/script-driver.md.
)";

// A script file read whole, or why it could not be.
struct ScriptFile {
    std::string text;
    std::string error; // empty once read
};

ScriptFile readScript(const char* path)
{
    std::error_code code;
    if (std::filesystem::is_directory(path, code))
        return {{}, "is a directory"};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {{}, std::strerror(errno)};
    std::ostringstream text;
    char buffer[1 << 16];
    errno = 0;
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        text.write(buffer, file.gcount());
    if (file.bad())
        return {{}, errno != 0 ? std::strerror(errno) : "read error"};
    return {std::move(text).str(), {}};
}

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage << help.substr(1);
            return 0;
        }
        if (argument.size() > 1 && argument.starts_with('-')) {
            std::cerr << "suslik-script: unknown option " << tools::quoteWord(argument) << " (see --help)\n";
            return 2;
        }
    }
    if (argc > 2) {
        std::cerr << "suslik-script: one script at most\n" << usage;
        return 2;
    }
    std::optional<ScriptFile> script;
    if (argc == 2 && std::strcmp(argv[1], "-") != 0) {
        script = readScript(argv[1]);
        if (!script->error.empty()) {
            std::cerr << "suslik-script: cannot read " << tools::quoteWord(argv[1]) << ": " << script->error
                      << '\n';
            return 2;
        }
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

    if (!script) {
        const int code = tools::runScript(std::cin, std::cout, std::cerr, hooks);
        // Standard input read as far as the run went; a failed read (a
        // folder given as input) ends it as a bad script would.
        if (code == 0 && std::ferror(stdin)) {
            std::cerr << "suslik-script: cannot read standard input\n";
            return 2;
        }
        return code;
    }
    std::istringstream in(std::move(script->text));
    return tools::runScript(in, std::cout, std::cerr, hooks);
}
