#pragma once

namespace desktop {

// Whether a window can be opened: on X11 and Wayland there must be a display
// to talk to, unless a Qt platform plugin was chosen explicitly.
bool hasDisplay();

} // namespace desktop
