#pragma once

#include "game/suslik.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace script {

// The value of an expression of the script (`weapon`, `now`, `Image1.Left`,
// `susliks[2].Picture`, `Form1.Color`, …) as `print` shows it: decimal
// integers, `true`/`false`, captions in double quotes, colours as `#rrggbb`
// or `clBtnFace`, pictures by their ids. `nowMs` is the virtual clock's
// reading, for `now`. Throws ScriptError for a name or property the game
// does not have.
std::string valueOf(const game::TForm1& form, std::int64_t nowMs, std::string_view expr);

// The whole state of the form as `expect` lines for the driver, one line an
// object: every private field; the form's Left, Top, Width, Height, Color
// and Caption; every layout control's Left, Top, Width, Height and Visible,
// and its Picture, Caption or Pen and Brush; every menu item's Caption and
// Enabled; every timer's Enabled and Interval; the Left, Top and Visible of
// every susliks, holes and trophies entry, and the Picture of every suslik
// and trophy. A label's Width is left out: it is what the platform's font
// measures of its caption, not what the rules decide, and a recording
// replays on every platform.
std::string stateExpectations(const game::TForm1& form);

} // namespace script
