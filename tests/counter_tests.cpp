// The counts the game keeps in its labels' captions: a kill adds one to
// two of them, a shot takes one from a supply.

#include "game/counter_label.h"
#include "scene/counter_widths.h"

#include "tests/bare_form.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct CountFixture : BareForm {
    CountFixture()
    {
        form.setParent(label);
        form.clearDirty();
    }
    // Writes `before`, then changes the count by `delta`.
    std::string step(const std::string& before, int delta)
    {
        label.setCaption(before);
        form.clearDirty();
        game::addToCount(label, delta);
        return label.Caption();
    }
    scene::Label& label = form.createLabel("Label2", {632, 16, 0, 0});
};

struct StepCase {
    const char* before;
    int delta;
    const char* after;
};

TEST(Count, StepsAsArithmeticWould)
{
    const StepCase cases[] = {
        {"0", 1, "1"},
        {"9", 1, "10"},
        {"199", 1, "200"},
        {"999999999", 1, "1000000000"},
        {"1", -1, "0"},
        {"10", -1, "9"},
        {"1000", -1, "999"},
        {"0", -1, "-1"},
        {"-1", 1, "0"},
        {"-10", 1, "-9"},
        {"-9", -1, "-10"},
        {"2147483647", 1, "2147483647"}, // stops at the limits of an int
        {"-2147483648", -1, "-2147483648"},
        {"2147483646", 1, "2147483647"},
        {"99", 5, "104"},
        {"007", 1, "8"},     // read as a number, written plainly
        {"Uncount", 1, "1"}, // any other text counts as none
        {"", -1, "-1"},
        {"+5", 1, "1"},
        {"12a", 1, "1"},
        {"99999999999999999999", 1, "1"}, // past an int: not a count
    };
    CountFixture f;
    for (const StepCase& c : cases)
        EXPECT_EQ(f.step(c.before, c.delta), c.after) << c.before << " by " << c.delta;
}

TEST(Count, EveryStepOfOneMatchesTheNumberWrittenAgain)
{
    CountFixture f;
    for (int n = 0; n <= 20'000; ++n) {
        ASSERT_EQ(f.step(std::to_string(n), 1), std::to_string(n + 1));
        ASSERT_EQ(f.step(std::to_string(n), -1), std::to_string(n - 1));
    }
}

TEST(Count, ALongerOrShorterCountIsMeasuredAgainAndListedForPainting)
{
    CountFixture f;
    for (const StepCase& c : {StepCase{"9", 1, "10"}, StepCase{"10", -1, "9"}, StepCase{"41", 1, "42"}}) {
        EXPECT_EQ(f.step(c.before, c.delta), c.after);
        EXPECT_EQ(f.label.Width(), scene::estimatedTextWidth(c.after)) << c.after;
        ASSERT_EQ(f.form.changes().size(), 1u) << c.after;
        EXPECT_EQ(f.form.changes()[0].control, &f.label);
    }
    // The same caption again changes nothing.
    f.form.clearDirty();
    f.label.setCaption("42");
    EXPECT_TRUE(f.form.changes().empty());
}

// A font of fixed advances, in pixels, that may kern some pairs.
struct FakeFont {
    std::map<char, double> advances{{'-', 3.5},  {'0', 6.25}, {'1', 6.25}, {'2', 6.25},
                                    {'3', 6.25}, {'4', 6.25}, {'5', 6.25}, {'6', 6.25},
                                    {'7', 6.25}, {'8', 6.25}, {'9', 7}};
    std::map<std::string, double> kerning;

    double operator()(std::string_view text) const
    {
        double sum = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto advance = advances.find(text[i]);
            sum += advance == advances.end() ? 5 : advance->second;
            if (i > 0)
                if (const auto kern = kerning.find(std::string(text.substr(i - 1, 2))); kern != kerning.end())
                    sum += kern->second;
        }
        return sum;
    }
};

TEST(CounterWidths, AddsTheAdvancesAndRoundsHalfUpWhereTheFontSetsThemAsTheyAre)
{
    const scene::CounterWidths widths{FakeFont{}};
    const std::pair<const char*, int> cases[] = {
        {"0", 6},    // 6.25
        {"10", 13},  // 12.5, half up
        {"9", 7},    // digits need not share one advance
        {"-1", 10},  // 9.75
        {"123", 19}, // 18.75
        {"-2147483648", 66},
        {"", -1}, // nothing to add up: the platform measures it
        {"12a", -1},
        {"+5", -1},
        {"1 2", -1},
    };
    for (const auto& [caption, width] : cases)
        EXPECT_EQ(widths(caption), width) << '"' << caption << '"';
}

TEST(CounterWidths, LeavesEveryCaptionToTheLayoutWhenTheFontKernsAPairOrPlacesFinerThanItKeeps)
{
    std::vector<std::pair<std::string, FakeFont>> fonts;
    for (const char* pair : {"11", "-1", "90"}) {
        FakeFont font;
        font.kerning[pair] = -0.25;
        fonts.emplace_back(std::string(pair) + " kerned", font);
    }
    FakeFont fine;
    fine.advances['7'] = 6.1; // not a binary fraction of a pixel
    fonts.emplace_back("7 at 6.1 pixels", fine);
    for (const auto& [what, font] : fonts) {
        const scene::CounterWidths widths{font};
        for (const char* caption : {"0", "11", "42", "-7"})
            EXPECT_EQ(widths(caption), -1) << caption << ", " << what;
    }
}

} // namespace
