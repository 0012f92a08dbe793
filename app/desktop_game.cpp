/*
 * Assembles a playable game: the private constructor ties a timer service, a random source, the
 * pictures, the form and its window together. Both public constructors delegate to it, a null
 * pointer there selecting the object's own timers or random source.
 */
#include "app/desktop_game.h"

#include "desktop/scene_painter.h"
#include "game/pictures.h"

#include <QCoreApplication>
#include <QIcon>

#include <utility>

namespace app {

DesktopGame::DesktopGame(std::uint64_t seed, scene::Random* random) : DesktopGame(nullptr, random, seed, {})
{
}

// The seed 1 has no effect on the game: platform_ is given `random` instead of random_.
DesktopGame::DesktopGame(scene::TimerService& timers, scene::Random& random, std::function<void()> onExit)
    : DesktopGame(&timers, &random, 1, std::move(onExit))
{
}

DesktopGame::DesktopGame(scene::TimerService* timers, scene::Random* random, std::uint64_t seed,
                         std::function<void()> onExit)
    : random_([this] { return timers_.nowMs(); }, seed),
      onExit_(std::move(onExit)), platform_{timers ? *timers : timers_, random ? *random : random_,
                                            desktop::CaptionWidth(),
                                            [this] {
                                                // Set first, so that code run from onExit_ already
                                                // finds hasEnded() true.
                                                ended_ = true;
                                                if (onExit_)
                                                    onExit_();
                                                else
                                                    QCoreApplication::quit();
                                            }},
      pictures_(game::pictureSet), form1_(platform_), window_(form1_, pictures_)
{
    window_.setWindowIcon(QIcon(pictures_.pixmap(game::picture("suslik"))));
}

} // namespace app
