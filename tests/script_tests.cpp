// The script driver's reader and interpreter, and rules that are easier to
// reach from C++ than from a hand-written script.

#include "tools/script.h"

#include "tests/test_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <sstream>
#include <string>

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome run(const std::string& script)
{
    std::istringstream in(script);
    std::ostringstream out, err;
    const int code = tools::runScript(in, out, err);
    return {code, out.str(), err.str()};
}

struct ScriptCase {
    const char* behaviour;
    const char* script;
    int code;
    const char* err; // the whole of standard error
    const char* out = "";
};

class ScriptOutcome : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptOutcome, EndsWithTheRightCodeAndMessage)
{
    const ScriptCase& c = GetParam();
    const Outcome result = run(c.script);
    EXPECT_EQ(result.code, c.code) << c.behaviour;
    EXPECT_EQ(result.err, c.err) << c.behaviour;
    EXPECT_EQ(result.out, c.out) << c.behaviour;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptOutcome,
    testing::Values(
        ScriptCase{"comments and blank lines are skipped", "# setup\n\n   \nprint power weapon\n", 0, "",
                   "power=1\nweapon=1\n"},
        ScriptCase{"a list named without an index is unknown, after the values before it print",
                   "print rocketlauncher1.Caption Form1.Color holes.Pen\n", 2,
                   "line 1: unknown name 'holes'\n",
                   "rocketlauncher1.Caption=\"rocket launcher\"\nForm1.Color=clBtnFace\n"},
        ScriptCase{"a quoted value may hold blanks", "expect rocketlauncher1.Caption=\"rocket launcher\"\n",
                   0, ""},
        ScriptCase{"a failed expect names its line and the actual value",
                   "key F\n\nexpect power=2 weapon=3\n", 1, "line 3: expected weapon=3, got 1\n"},
        ScriptCase{"an unknown command", "key F\nfire\n", 2, "line 2: unknown command 'fire'\n"},
        ScriptCase{"an unknown menu item", "press trigger1\n", 2, "line 1: unknown menu item 'trigger1'\n"},
        ScriptCase{"an unknown control", "print Image35.Left\n", 2, "line 1: unknown name 'Image35'\n"},
        ScriptCase{"a property the control lacks", "print Image1.Caption\n", 2,
                   "line 1: Image1 has no property 'Caption'\n"},
        ScriptCase{"a malformed number", "advance 10ms\n", 2, "line 1: malformed number '10ms'\n"},
        ScriptCase{"an index past the end of a list", "print susliks[0].Top\n", 2,
                   "line 1: index 0 is past the end of susliks (0 elements)\n"},
        ScriptCase{"a malformed index", "print trophies[x].Top\n", 2, "line 1: malformed index 'x'\n"},
        ScriptCase{"ticking a disabled timer", "tick Timer1\n", 2, "line 1: Timer1 is disabled\n"},
        ScriptCase{"an unknown key", "key Ctrl+Q\n", 2, "line 1: unknown key 'Ctrl+Q'\n"},
        ScriptCase{"a key that no item has does nothing", "key Q\nkey Alt+K\nexpect Image1.Left=232\n", 0,
                   ""},
        ScriptCase{"a disabled item's key does nothing",
                   "key V\nkey 7\nexpect power=1 Image3.Visible=false\n", 0, ""},
        ScriptCase{"an unterminated quote", "expect Label1.Caption=\"Uncount\n", 2,
                   "line 1: unterminated quote\n"},
        ScriptCase{"a random value too large for its draw names the line that queued it",
                   "random 399 479\nrandom 400\npress suslik1\npress suslik1\n", 2,
                   "line 2: random value 400 is not below 400, the bound of the draw that took it\n"},
        ScriptCase{"a negative random value", "random -1\n", 2, "line 1: random values cannot be negative\n"},
        ScriptCase{"exit ends the run at once with 0", "key Alt+X\nfire\n", 0, ""},
        ScriptCase{"png without a renderer is an error, not a crash", "png /tmp/x.png\n", 2,
                   "line 1: png is not available in this build\n"},
        ScriptCase{"a line of Windows ending still parses", "print power\r\n", 0, "", "power=1\n"},
        ScriptCase{"arguments are counted", "tick\n", 2, "line 1: wrong number of arguments to tick\n"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return testName(info.param.behaviour); });

TEST(ScriptClock, AdvanceAndTickDeliverDueTicksInTimeOrder)
{
    const Outcome result = run("random 0 0 16\n" // a suslik at Top 32, Left 0; no drift
                               "press suslik1\n"
                               "key 3\nkey S\n" // a pistol shot: Timer1 every 100 ms
                               "advance 250\n"
                               "print now Image3.Top\n"
                               "tick Timer2\n"
                               "print now susliks[0].Top\n");
    EXPECT_EQ(result.code, 0) << result.err;
    // The pistol's eighth tick at 800 ms ends its shot long before Timer2's
    // first tick at 5000 ms.
    EXPECT_EQ(result.out, "now=250\nImage3.Top=336\nnow=5000\nsusliks[0].Top=31\n");
}

TEST(ScriptClock, ATickBudgetStopsARunawayRun)
{
    std::istringstream in("advance 1000000000000\n");
    std::ostringstream out, err;
    tools::ScriptHooks hooks;
    hooks.tickBudget = 100;
    EXPECT_EQ(tools::runScript(in, out, err, hooks), 2);
    EXPECT_EQ(err.str(), "line 1: tick budget of 100 spent\n");
}

// A lobbed shot rises 4·p·(p + 1) pixels; from about p = 23170 on that is
// past the 32-bit range. Positions saturate instead of wrapping, and the
// shot still lands and ends.
TEST(Overflow, AHugePowerSaturatesTheProjectileInsteadOfWrapping)
{
    constexpr int power = 23200;
    std::string script;
    for (int i = 1; i < power; ++i)
        script += "key F\n";
    script += "random 16\nkey S\n";
    script += "tick Timer1 " + std::to_string(power) + "\n";
    script += "print Image3.Top Timer1.Enabled shoot2.Enabled power\n";
    const Outcome result = run(script);
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "Image3.Top=" + std::to_string(std::numeric_limits<int>::min()) +
                              "\nTimer1.Enabled=false\nshoot2.Enabled=true\npower=" + std::to_string(power) +
                              "\n");
}

} // namespace
