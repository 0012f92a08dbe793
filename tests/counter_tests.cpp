// The counts the game keeps in its labels' captions: a kill adds one to
// two of them, a shot takes one from a supply.

#include "game/counter_label.h"

#include "tests/bare_form.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
