#pragma once

namespace tools {

// The fonts of the driver's offscreen Qt, found before it starts. Elsewhere
// fontconfig finds them; on Windows Qt's offscreen platform reads the one
// folder that QT_QPA_FONTDIR names, and has no font at all without it: its
// captions come out as boxes, measured wrong. So, unless QT_QPA_FONTDIR is
// set, it names Windows' fonts folder when that holds fonts (the game's
// caption font, Microsoft Sans Serif, is there); else, under Wine, a
// private folder with the host's DejaVu Sans alone, the font the Linux
// driver measures with. When the folder QT_QPA_FONTDIR names holds no
// font, or none is found, one line on standard error says so; the script
// runs all the same.
void findDriverFonts();

} // namespace tools
