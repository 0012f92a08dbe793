/*
 * Builds the game's parts in their declared order, because later ones take the timers, platform
 * and pictures made earlier.
 */
#include "desktop/desktop_game.h"

#include "desktop/scene_painter.h"

#include <QCoreApplication>

#include <random>

namespace desktop {

DesktopGame::DesktopGame()
    : random_([this] { return timers_.nowMs(); }, std::random_device{}()),
      platform_{timers_, random_, captionWidth, [] { QCoreApplication::quit(); }}, form1_(platform_),
      window_(form1_, pictures_)
{
}

} // namespace desktop
