/*
 * Carries out the parsed command line. answer() delivers a message and an exit code without a
 * game; launch() picks a replay, a recorded game or a plain one. The last two show their window
 * first, then run Qt's event loop until it ends.
 */
#include "app/launch.h"

#include "app/desktop_game.h"
#include "app/messages.h"
#include "app/recorder.h"
#include "app/replay.h"
#include "desktop/display.h"

#include <QApplication>
#include <QDateTime>

#include <random>

namespace app {
namespace {

int playAndRecord(const QString& path, bool overwrite)
{
    scene::ClockRandom draws([] { return QDateTime::currentMSecsSinceEpoch(); }, std::random_device{}());
    QFile file(path);
    // Declared before the game, so destroyed after it: the form draws from the recorder for as
    // long as it lives.
    Recorder recorder(file, draws);
    DesktopGame game(0, &recorder);
    game.window().show();
    // Only now that the window is up: a game that cannot start leaves the
    // file as it was.
    if (const auto problem = openRecording(file, overwrite)) {
        report(&game.window(), QStringLiteral("suslik: %1\n").arg(*problem));
        return 2;
    }
    // Installed before record(), so that a failure of the very first write is reported too.
    recorder.onWriteFailure([&](const QString& reason) {
        const QString line = QStringLiteral("suslik: %1 The recording ends at its last whole line.\n")
                                 .arg(fileProblem(QStringLiteral("write"), path, reason));
        print(stderr, line);
        showNotice(&game.window(), line, true);
    });
    recorder.record(game.form());
    const int code = QApplication::exec();
    recorder.finish(); // the window was closed, not left by exit1
    // A failed write outranks the game's own code: an exec() result of 0 still becomes 1.
    return recorder.failed() ? incompleteRecordingCode : code;
}

} // namespace

int answer(const Options& options, int argc, char* argv[])
{
    const int code = options.exitCode.value_or(0);
    print(code == 0 ? stdout : stderr, options.message);
    if (hasTerminal() || desktop::displayProblem(argc, argv))
        return code;
    const QApplication app(argc, argv);
    showDialog(nullptr, options.message, code != 0);
    return code;
}

int launch(const Options& options)
{
    if (options.replay)
        return replayInWindow(*options.replay);
    if (options.record)
        return playAndRecord(*options.record, options.overwrite);
    DesktopGame game;
    game.window().show();
    return QApplication::exec();
}

} // namespace app
