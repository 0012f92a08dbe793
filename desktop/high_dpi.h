#pragma once

#include "scene/screen_fit.h"

#include <QSize>

class QScreen;

namespace desktop {

// Lets Qt scale the coming application by each screen's own factor (1.5 at
// 150 %), not rounded, so that the menu bar and the dialogs are as large as
// the player's other programs. The game's own picture is scaled apart from
// them, by windowFit(). Call it before the QApplication is made.
void useScreenScaleFactors();

// How large the window's client area is shown on `screen`: the game's
// one rule for fitting a screen (scene::fitToScreen), given the screen's
// factor and its available area in device pixels. `client` is the client
// area in form pixels (what scales with the game); `fixed` what the window
// adds to it in device pixels whatever the game's scale: the frame and the
// menu bar.
scene::ScreenFit windowFit(const QScreen& screen, QSize client, QSize fixed);

} // namespace desktop
