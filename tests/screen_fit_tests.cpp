/*
 * Checks the scale that fitToScreen picks for a window, given the room on a screen or page and a
 * preferred scale. A table of cases feeds one parameterised test, which compares the scale and its
 * whole flag and then checks that the scaled window fits. Two plain tests cover a fixed part that
 * takes room without scaling, and senseless input, for which the scale must be 1. The tests share
 * only constants, so their order does not matter.
 */
#include "scene/screen_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using scene::FitArea;
using scene::fitToScreen;

constexpr FitArea window{708, 608};
// As a preferred scale, infinity leaves the room alone to set the limit: 2560x1300 allows 1300 /
// 608, about 2.14, and the expected scale is 2.
constexpr double page = std::numeric_limits<double>::infinity();

struct FitCase {
    const char* screen;
    FitArea available; // device pixels
    double preferred;
    // The tighter side decides. 1366x728 allows 1366 / 708, about 1.93, in width but only 728 /
    // 608, about 1.20, in height, so a preferred 1.5 ends at 1.20.
    double scale;
    bool whole;
};

// Screens with a 40-pixel task bar, at the usual scale settings; then pages,
// which fill their viewport.
// clang-format off
const FitCase fitCases[] = {
    {"1366x768 at 100 %",   {1366, 728},  1.00, 1.0,        true},
    {"1366x768 at 125 %",   {1366, 728},  1.25, 1.0,        true},
    {"1366x768 at 150 %",   {1366, 728},  1.50, 728 / 608., false},
    {"1366x768 at 200 %",   {1366, 728},  2.00, 728 / 608., false},
    {"1920x1080 at 100 %",  {1920, 1040}, 1.00, 1.0,        true},
    {"1920x1080 at 125 %",  {1920, 1040}, 1.25, 1.0,        true},
    {"1920x1080 at 150 %",  {1920, 1040}, 1.50, 1.5,        false},
    {"1920x1080 at 175 %",  {1920, 1040}, 1.75, 1040 / 608., false},
    {"1920x1080 at 200 %",  {1920, 1040}, 2.00, 1040 / 608., false},
    {"1920x1080 at 250 %",  {1920, 1040}, 2.50, 1040 / 608., false},
    {"3840x2160 at 100 %",  {3840, 2120}, 1.00, 1.0,        true},
    {"3840x2160 at 125 %",  {3840, 2120}, 1.25, 1.0,        true},
    {"3840x2160 at 150 %",  {3840, 2120}, 1.50, 2.0,        true},
    {"3840x2160 at 175 %",  {3840, 2120}, 1.75, 2.0,        true},
    {"3840x2160 at 200 %",  {3840, 2120}, 2.00, 2.0,        true},
    {"3840x2160 at 250 %",  {3840, 2120}, 2.50, 3.0,        true},
    {"a phone's page, 390x844 at ratio 3", {1170, 2532}, page, 1170 / 708., false},
    {"a 2560x1440 page",    {2560, 1300}, page, 2.0,        true},
    {"a 1920x1080 page at 125 %", {1920, 925}, page, 925 / 608., false},
    {"a 1366x768 page",     {1366, 640},  page, 1.0,        true},
    {"a page smaller than the window", {300, 200}, page, 200 / 608., false},
};
// clang-format on

class ScreenFit : public testing::TestWithParam<FitCase> {};

TEST_P(ScreenFit, choosesTheWholeScaleOrTheSharpBilinearOneAndAlwaysFits)
{
    const FitCase& c = GetParam();
    const scene::ScreenFit fit = fitToScreen(window, {}, c.available, c.preferred);
    EXPECT_NEAR(fit.scale, c.scale, 1e-9) << c.screen;
    EXPECT_EQ(fit.whole, c.whole) << c.screen;
    // The slack absorbs rounding: 608 times the quotient 728 / 608 may land a hair above 728.
    EXPECT_LE(window.width * fit.scale, c.available.width + 1e-9) << c.screen;
    EXPECT_LE(window.height * fit.scale, c.available.height + 1e-9) << c.screen;
    // Drawn at a whole scale, then (only when fractional) smoothly down to the size.
    if (fit.whole)
        EXPECT_EQ(fit.drawScale, fit.scale) << c.screen;
    else
        EXPECT_EQ(fit.drawScale, static_cast<int>(std::ceil(fit.scale))) << c.screen;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit, testing::ValuesIn(fitCases));

TEST(ScreenFitFixedPart, theFrameOrThePageControlsDoNotScaleButMustFitToo)
{
    // A 30-pixel title bar and 8-pixel borders on a 1920x1080 screen at 200 %.
    const scene::ScreenFit fit = fitToScreen(window, {16, 60}, {1920, 1040}, 2.0);
    EXPECT_FALSE(fit.whole);
    // The fixed 60 pixels come off first: 1040 - 60 = 980 gives about 1.61, where the bare window
    // would get 1040 / 608, about 1.71.
    EXPECT_NEAR(fit.scale, 980 / 608., 1e-9);
    // The same frame on a 4K screen leaves room for the whole scale.
    EXPECT_EQ(fitToScreen(window, {16, 60}, {3840, 2120}, 2.0).scale, 2.0);
}

TEST(ScreenFitNonsense, aBrokenScreenReportStillGivesAUsableScale)
{
    EXPECT_EQ(fitToScreen(window, {}, {1920, 1040}, std::nan("")).scale, 1.0);
    EXPECT_EQ(fitToScreen(window, {}, {1920, 1040}, 0).scale, 1.0);
    EXPECT_EQ(fitToScreen(window, {}, {1920, 1040}, -2).scale, 1.0);
    EXPECT_EQ(fitToScreen({0, 0}, {}, {1920, 1040}, 2).scale, 1.0);
    // The fixed part alone is larger than the screen, so no positive scale fits; the answer is
    // still 1.
    EXPECT_EQ(fitToScreen(window, {2000, 2000}, {1920, 1040}, 2).scale, 1.0);
}

} // namespace
