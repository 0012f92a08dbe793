#pragma once

#include "app/options.h"

namespace app {

// Runs the game as the command line asks: played as usual, played and
// recorded, or a script replayed in the window. Needs a QApplication; returns
// the process's exit code.
int launch(Options& options);

} // namespace app
