#pragma once

namespace scene {

// How large the game's window is shown on a screen or in a page: the one
// rule that the desktop window and the web page share.
//
// The window is drawn at a whole scale wherever that is close enough to
// what the player's screen asks for, so that every picture pixel is an even
// block of device pixels. Where the largest whole scale that fits falls
// more than a quarter below that, the window is drawn at the scale asked for
// (or the largest below it that fits) instead, sharp-bilinear: every
// picture pixel nearest-neighbour up to the next whole scale, then smoothly
// down to the size.
struct ScreenFit {
    double scale = 1;  // device pixels per window pixel
    bool whole = true; // crisp at a whole scale, else sharp-bilinear
    int drawScale = 1; // the whole scale the scene is drawn at before the smooth step (== scale when whole)
};

struct FitArea {
    double width = 0;
    double height = 0;
};

// `window` is the window's size at scale 1 (the part that scales), `fixed`
// what is added to it in device pixels whatever the scale (a frame drawn
// by the window manager, a page's controls), `available` the space in device
// pixels, and `preferred` the scale the player's screen asks for: the
// desktop passes the screen's factor (1.5 at 150 %); a page, which fills its
// viewport, passes no limit (infinity). The whole candidate is `preferred`
// rounded to the nearest whole and lowered until it fits; the result is
// never below 1 in the whole case, and never larger than the space, unless
// even the smallest scale would not fit (then the largest fractional scale
// that fits, however small).
ScreenFit fitToScreen(FitArea window, FitArea fixed, FitArea available, double preferred);

} // namespace scene
