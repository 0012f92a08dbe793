#pragma once

#include "app/options.h"

namespace app {

// The exit code of a game whose recording could not be written whole.
inline constexpr int incompleteRecordingCode = 1;

// Ends the process as the command line asks, before any game: prints the
// help, the version or the mistake, and, where no terminal shows it and a
// display is there, shows it in a dialog too. Returns the exit code.
int answer(const Options& options, int argc, char* argv[]);

// Runs the game as the command line asks: played as usual, played and
// recorded, or a script replayed in the window. Needs a QApplication; returns
// the process's exit code: the game's, 2 when the recording's file cannot
// be made, incompleteRecordingCode when a write to it failed.
int launch(const Options& options);

} // namespace app
