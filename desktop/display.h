#pragma once

#include <optional>
#include <string>

namespace desktop {

// Why the game cannot open a window, as one line for its user, or nothing if
// it can. Looked at before Qt starts, because Qt aborts when no platform
// answers: on X11 and Wayland there must be a display, and the one that
// DISPLAY (or -display) or WAYLAND_DISPLAY names must answer. A Qt platform
// chosen with -platform or QT_QPA_PLATFORM is honoured: one that needs no
// display (offscreen, minimal, vnc…) is never refused. `argv[0]` names the
// program in the advice to run it headless.
std::optional<std::string> displayProblem(int argc, const char* const argv[]);

} // namespace desktop
