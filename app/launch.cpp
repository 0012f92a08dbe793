#include "app/launch.h"

#include "app/desktop_game.h"
#include "app/recorder.h"
#include "app/replay.h"

#include <QApplication>
#include <QDateTime>

#include <random>

namespace app {

int launch(Options& options)
{
    if (options.replay)
        return replayInWindow(*options.replay);
    if (!options.record) {
        DesktopGame game;
        game.window().show();
        return QApplication::exec();
    }
    scene::ClockRandom draws([] { return QDateTime::currentMSecsSinceEpoch(); }, std::random_device{}());
    Recorder recorder(*options.record, draws);
    DesktopGame game(0, &recorder);
    recorder.record(game.form());
    game.window().show();
    const int code = QApplication::exec();
    recorder.finish(); // the window was closed, not left by exit1
    return code;
}

} // namespace app
