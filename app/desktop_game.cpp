#include "app/desktop_game.h"

#include "desktop/scene_painter.h"
#include "game/pictures.h"

#include <QCoreApplication>
#include <QIcon>

namespace app {

DesktopGame::DesktopGame(std::uint64_t seed, scene::Random* random)
    : random_([this] { return timers_.nowMs(); }, seed), platform_{timers_, random ? *random : random_,
                                                                   desktop::captionWidth,
                                                                   [this] {
                                                                       ended_ = true;
                                                                       QCoreApplication::quit();
                                                                   }},
      pictures_(game::pictureSet), form1_(platform_), window_(form1_, pictures_)
{
    window_.setWindowIcon(QIcon(pictures_.pixmap(game::picture("suslik"))));
}

} // namespace app
