#include "scene/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

// How far a whole scale may fall below the screen's factor (a page: below
// what fits) and still be chosen.
constexpr double wholeScaleTolerance = 0.75;

} // namespace

ScreenFit fitToScreen(FitArea window, FitArea fixed, FitArea available, double preferred)
{
    if (!(window.width > 0) || !(window.height > 0))
        return {};
    if (!(preferred > 0) || std::isnan(preferred))
        preferred = 1;
    const double roomWidth = std::max(0.0, available.width - fixed.width);
    const double roomHeight = std::max(0.0, available.height - fixed.height);
    // The largest scale that fits, then no larger than the screen asks for.
    const double fits = std::min(roomWidth / window.width, roomHeight / window.height);
    const double target = std::min(preferred, fits);

    // A page has no preference of its own: its reference is what fits.
    const bool fillsSpace = std::isinf(preferred);
    const double reference = fillsSpace ? fits : preferred;
    const double roundedPreferred = fillsSpace ? fits : std::max(1.0, std::round(preferred));
    const int whole = static_cast<int>(std::max(1.0, std::floor(std::min(roundedPreferred, fits))));
    if (whole <= fits && whole >= wholeScaleTolerance * reference)
        return {static_cast<double>(whole), true, whole};
    if (!(target > 0))
        return {};
    return {target, false, static_cast<int>(std::ceil(target))};
}

} // namespace scene
