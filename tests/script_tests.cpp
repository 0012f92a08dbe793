// The script driver's reader and interpreter, and rules that are easier to
// reach from C++ than from a hand-written script.

#include "game/headless_game.h"
#include "script/interpreter.h"
#include "script/lines.h"
#include "script/recorder.h"
#include "script/state.h"

#include "tests/test_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Holds copies of what a run produced, since the sinks and the list of paths are locals of run()
// and end with it.
struct Outcome {
    int code;
    std::string out;
    std::string err;
    std::string pngs; // the files png was asked to write, one a line
};

// Runs a script; png writes nothing but records its file, and fails as a
// full disk would for /dev/full.
Outcome run(const std::string& text)
{
    script::StringSink out, err;
    std::string pngs;
    script::Hooks hooks;
    // An empty result means the file was written. Other text is the reason for the failure, which
    // the interpreter puts after the file's name in its message.
    hooks.png = [&pngs](const game::TForm1&, const std::string& path) -> std::string {
        // Recorded before the outcome is decided, so a failed write is listed too: the /dev/full
        // case expects both its path here and code 2.
        pngs += path + '\n';
        return path == "/dev/full" ? "No space left on device" : "";
    };
    // No game is handed over, and the scripts below then start from the opening state: now is 0,
    // power is 1 and weapon is 1.
    const int code = script::runScript(text, out, err, hooks);
    return {code, out.text(), err.text(), pngs};
}

// One row of the table below. The empty defaults of out and pngs are expectations too: a case that
// leaves them off fails if its script prints or asks for a picture.
struct ScriptCase {
    std::string behaviour;
    // A std::string, because some scripts hold a NUL. Those cases need the s suffix on their
    // literals: built from a plain literal, the string would end at the first NUL and the test
    // would pass over what it is for.
    std::string script;
    // 0 when the script ran through or the game exited, 1 when an expect did not hold, 2 when a
    // line could not be read or carried out.
    int code;
    std::string err; // the whole of standard error
    std::string out = "";
    std::string pngs = "";
};

class ScriptOutcome : public testing::TestWithParam<ScriptCase> {};

// Exact comparison also shows where a run stopped. In "key Alt+X", "reload" the second line is an
// unknown command, so code 0 with an empty error text means that it was never reached.
TEST_P(ScriptOutcome, EndsWithTheRightCodeAndMessage)
{
    const ScriptCase& c = GetParam();
    const Outcome result = run(c.script);
    EXPECT_EQ(result.code, c.code) << c.behaviour;
    EXPECT_EQ(result.err, c.err) << c.behaviour;
    EXPECT_EQ(result.out, c.out) << c.behaviour;
    EXPECT_EQ(result.pngs, c.pngs) << c.behaviour;
}

// The cases join this to a literal with the s suffix, as two plain character pointers cannot be
// added. The number is the largest signed 64-bit value: with the clock at 1 ms, an advance by that
// much would overflow by 1, so it has to be refused before the sum is made.
constexpr const char* past = "would take the clock past its last moment, 9223372036854775807 ms";
// Timer2 is due every 5000 ms from the start, so an advance to the clock's last moment would owe
// about 1.8e15 ticks. The same advance goes through after Alt+S, when all three timers are
// disabled.
constexpr const char* overBudget = "would deliver more than 10000000 ticks, the budget of one command";

// Each behaviour text also becomes the test's name through testName, and gtest needs those names
// to be unique within the suite. Words in messages are cut after 40 characters, counted before
// escaping: "now=" and 36 sevens make 40, and so do one stray byte, one backslash, six Cyrillic
// letters and 32 x's. The case of the tick that never comes stands 50 ms before the clock's last
// moment, so a timer of 100 ms cannot fall due again.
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
        ScriptCase{"an unknown command", "key F\nreload\n", 2, "line 2: unknown command 'reload'\n"},
        ScriptCase{"an unknown menu item", "press trigger1\n", 2, "line 1: unknown menu item 'trigger1'\n"},
        ScriptCase{"an unknown control", "print Image35.Left\n", 2, "line 1: unknown name 'Image35'\n"},
        ScriptCase{"a property the control lacks", "print Image1.Caption\n", 2,
                   "line 1: Image1 has no property 'Caption'\n"},
        ScriptCase{"a malformed number", "advance 10ms\n", 2, "line 1: malformed number '10ms'\n"},
        ScriptCase{"an index past the end of a list", "print susliks[0].Top\n", 2,
                   "line 1: index 0 is past the end of susliks (0 elements)\n"},
        ScriptCase{"a malformed index", "print trophies[x].Top\n", 2, "line 1: malformed index 'x'\n"},
        ScriptCase{"ticking a disabled timer", "tick Timer1\n", 2, "line 1: Timer1 is disabled\n"},
        ScriptCase{"firing a disabled timer", "key S\nfire Timer1\nfire Timer3\n", 2,
                   "line 3: Timer3 is disabled\n"},
        ScriptCase{"firing an unknown timer", "fire Timer4\n", 2, "line 1: unknown timer 'Timer4'\n"},
        ScriptCase{"fire takes one timer", "fire Timer1 Timer2\n", 2,
                   "line 1: wrong number of arguments to fire\n"},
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
        ScriptCase{"exit ends the run at once with 0", "key Alt+X\nreload\n", 0, ""},
        ScriptCase{"a line of Windows ending still parses", "print power\r\n", 0, "", "power=1\n"},
        ScriptCase{"arguments are counted", "tick\n", 2, "line 1: wrong number of arguments to tick\n"},
        ScriptCase{"a comment may hold an odd quote", "  # don't \"quote\nprint now\n", 0, "", "now=0\n"},

        // The clock never wraps, goes back, or runs for hours.
        ScriptCase{"a move past the clock's last moment is refused, the clock left where it was",
                   "advance 1\nadvance 9223372036854775807\nprint now\n", 2,
                   "line 2: advance 9223372036854775807 "s + past + " (it is at 1 ms)\n"},
        ScriptCase{"a move with more ticks due than one command may deliver",
                   "advance 9223372036854775807\nprint now\n", 2, "line 1: advance "s + overBudget + "\n"},
        ScriptCase{"more ticks of a timer than one command may deliver", "tick Timer2 9223372036854775807\n",
                   2, "line 1: tick "s + overBudget + "\n"},
        ScriptCase{"a shot's timer does not let the clock wrap",
                   "key S\ntick Timer1\nadvance 9223372036854775807\nprint now\nkey S\n", 2,
                   "line 3: advance 9223372036854775807 "s + past + " (it is at 100 ms)\n"},
        ScriptCase{
            "once the game is over the clock reaches its last moment, and no further",
            "key Alt+S\nadvance 9223372036854775807\nprint now Timer1.Enabled Timer2.Enabled "
            "Timer3.Enabled\nadvance 0\nadvance 1\n",
            2, "line 5: advance 1 "s + past + " (it is at 9223372036854775807 ms)\n",
            "now=9223372036854775807\nTimer1.Enabled=false\nTimer2.Enabled=false\nTimer3.Enabled=false\n"},
        ScriptCase{
            "a tick after the clock's last moment never comes",
            "key Alt+S\nadvance 9223372036854775757\nkey S\ntick Timer1\n", 2,
            "line 4: the next tick of Timer1 would fall past the clock's last moment, 9223372036854775807 "
            "ms\n"},
        ScriptCase{"no tick count below one", "tick Timer2 -1\n", 2,
                   "line 1: cannot tick a timer -1 times\n"},
        ScriptCase{"no tick count of zero", "tick Timer2 0\n", 2, "line 1: cannot tick a timer 0 times\n"},
        ScriptCase{"a negative move of the clock", "advance -1\n", 2,
                   "line 1: cannot advance by a negative time\n"},

        // Words in messages: short, and every byte visible.
        // NOLINTNEXTLINE(bugprone-string-constructor): a huge word on purpose
        ScriptCase{"a huge word is cut short in the message", "press " + std::string(10'000'000, 'x') + "\n",
                   2, "line 1: unknown menu item '" + std::string(40, 'x') + "…'\n"},
        ScriptCase{"a huge expected value is cut short too", "expect now=" + std::string(1000, '7') + "\n", 1,
                   "line 1: expected now=" + std::string(36, '7') + "…, got 0\n"},
        ScriptCase{"a NUL inside a word is an error that shows it", "press suslik1\0x\n"s, 2,
                   "line 1: control character \\0 in 'suslik1\\0x'\n"},
        ScriptCase{"the first control character of a word is named", "print x\x10\0y now\n"s, 2,
                   "line 1: control character \\x10 in 'x\\x10\\0y'\n"},
        ScriptCase{"an escape sequence is shown, not sent to the terminal", "press \x1b[2Jshoot2\n", 2,
                   "line 1: control character \\x1b in '\\x1b[2Jshoot2'\n"},
        ScriptCase{"stray bytes and backslashes are escaped, UTF-8 kept, counted by characters",
                   "press \xff\\суслик" + std::string(40, 'x') + "\n", 2,
                   "line 1: unknown menu item '\\xff\\\\суслик" + std::string(32, 'x') + "…'\n"},

        // png: a quoted file name is one value, and a failed write fails the run.
        ScriptCase{"png strips the quotes of a file name", "png \"a b.png\"\npng a\"  \"b.png\n", 0, "", "",
                   "a b.png\na  b.png\n"},
        ScriptCase{"a png that cannot be written fails the run", "png /dev/full\nprint now\n", 2,
                   "line 1: cannot write '/dev/full': No space left on device\n", "", "/dev/full\n"},
        ScriptCase{"png needs a name, not just quotes", "png \"\"\n", 2, "line 1: png needs a file name\n"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return testName(info.param.behaviour); });

// Timer1 ticks at 100 and 200 ms within the advance, and the clock then stops at 250, not at the
// last tick. "tick Timer2" runs the clock on to that timer's next due moment, 5000 ms, delivering
// Timer1's remaining ticks on the way; the one Timer2 tick takes the suslik from Top 32 to 31.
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

// With default hooks there is no png function to call. The interpreter must notice that and end
// with code 2, since calling an empty std::function throws.
TEST(ScriptPng, WithoutARendererIsAnErrorNotACrash)
{
    script::StringSink out, err;
    EXPECT_EQ(script::runScript("png /tmp/x.png\n", out, err), 2);
    EXPECT_EQ(err.text(), "line 1: png is not available in this build\n");
}

// A live tick comes when it comes: `fire` runs the handler there and then,
// and leaves the clock and the timer's own schedule as they were.
TEST(ScriptClock, FireDeliversOneTickWithoutMovingTheClock)
{
    // The first draw sets Top as 32 plus the value, so 399 gives 431. Two fires bring it to 429
    // with the clock still at 0. The scheduled tick then comes at 5000 ms, as if nothing had been
    // fired, and makes it 428.
    const Outcome result = run("random 399 248\n" // a suslik at Top 431
                               "press suslik1\n"
                               "fire Timer2\nfire Timer2\n"
                               "print now susliks[0].Top\n"
                               "tick Timer2\n"
                               "print now susliks[0].Top\n");
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "now=0\nsusliks[0].Top=429\nnow=5000\nsusliks[0].Top=428\n");
}

// This budget comes from the hooks and has its own message, apart from the limit on a single
// command. At one Timer2 tick per 5000 ms the advance would owe 200 million ticks, so the 100
// allowed are soon spent.
TEST(ScriptClock, ATickBudgetStopsARunawayRun)
{
    script::StringSink out, err;
    script::Hooks hooks;
    hooks.tickBudget = 100;
    EXPECT_EQ(script::runScript("advance 1000000000000\n", out, err, hooks), 2);
    EXPECT_EQ(err.text(), "line 1: tick budget of 100 spent\n");
}

// A lobbed shot rises 4·p·(p + 1) pixels; from about p = 23170 on that is
// past the 32-bit range. Positions saturate instead of wrapping, and the
// shot still lands and ends.
TEST(Overflow, AHugePowerSaturatesTheProjectileInsteadOfWrapping)
{
    // 4 * 23200 * 23201 is 2153052800, above the 32-bit maximum of 2147483647 by far more than the
    // shot's starting Top can make up for, so the position must reach the lower limit.
    constexpr int power = 23200;
    std::string script;
    // Counts from 1 because power starts at 1: 23199 presses of F make 23200.
    for (int i = 1; i < power; ++i)
        script += "key F\n";
    script += "random 16\nkey S\n";
    // One tick for each unit of power is enough for the shot to end, which the disabled Timer1
    // confirms below. The count stays well under the ten million ticks allowed to one command.
    script += "tick Timer1 " + std::to_string(power) + "\n";
    script += "print Image3.Top Timer1.Enabled shoot2.Enabled power\n";
    const Outcome result = run(script);
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "Image3.Top=" + std::to_string(std::numeric_limits<int>::min()) +
                              "\nTimer1.Enabled=false\nshoot2.Enabled=true\npower=" + std::to_string(power) +
                              "\n");
}

// ---- Limits of a run --------------------------------------------------------

TEST(ScriptLimits, ALineOrAScriptPastItsSizeFailsAtThatLine)
{
    {
        script::StringSink out, err;
        // Too long by the six bytes of "press ". The size must be checked before the words are
        // read, or the error would be an unknown menu item instead.
        const std::string line = "press " + std::string(script::maxLineBytes, 'x');
        EXPECT_EQ(script::runScript("print now\n" + line + "\nprint now\n", out, err), 2);
        // The line before the long one has already run and printed, while the one after it never
        // does.
        EXPECT_EQ(out.text(), "now=0\n");
        EXPECT_EQ(err.text(), "line 2: a line of more than 16777216 bytes, the longest a script may hold\n");
    }
    // Lines fed one by one, as standard input feeds them: the total counts.
    game::HeadlessGame game;
    script::StringSink out, err;
    const script::Hooks none;
    // From here to the end of the test this name hides the helper function run(). The game is
    // built first because the run works on its clock, random source and form.
    script::Run run({game.clock, game.random, game.form, game.terminated}, out, err, none);
    // Two bytes of "# " and 1048573 x's make 1048575, and the newline counted for each line brings
    // that to 1048576.
    const std::string comment = "# " + std::string((std::size_t{1} << 20) - 3, 'x'); // 1 MiB with its newline
    std::optional<int> code;
    int lines = 0;
    // An empty code means that the run goes on. The cap of 100 lines ends the loop even if the
    // size limit never takes effect, so the test fails instead of hanging.
    while (!code && lines < 100) {
        code = run.line(comment);
        ++lines;
    }
    EXPECT_EQ(code, 2);
    // 64 lines make exactly 67108864 bytes, which is still allowed; the 65th goes past. Comments
    // do nothing but count towards the size.
    EXPECT_EQ(lines, 65);
    EXPECT_EQ(err.text(), "line 65: the script goes past 67108864 bytes, the most it may hold\n");
}

TEST(ScriptLimits, ARunOutOfTimeStopsAfterTheLineThatSpentIt)
{
    script::StringSink out, err;
    script::Hooks hooks;
    int checks = 0;
    hooks.outOfTime = [&checks] { return ++checks == 2; };
    hooks.timeLimit = "out of time";
    EXPECT_EQ(script::runScript("print now\n# a comment is no line's work\nkey L\nprint Image1.Left\n", out,
                                err, hooks),
              2);
    EXPECT_EQ(out.text(), "now=0\n");
    EXPECT_EQ(err.text(), "line 3: out of time\n");
}

// A test's script in the page sets a game up: what only looks is read and
// passed over, what acts runs, and a bad line is still bad.
TEST(ScriptLooks, PassedOverTheyAreStillRead)
{
    game::HeadlessGame game;
    script::StringSink out, err;
    script::Hooks hooks;
    hooks.passOverLooks = true;
    // Handing over a game of the test's own lets both scripts act on the same form, and lets the
    // test look at that form afterwards.
    const script::Game on{game.clock, game.random, game.form, game.terminated};
    // Code 0 shows that the looks were passed over: with now at 0 the expect would give 1, and png
    // without a hook would give 2.
    EXPECT_EQ(script::runScript("print now\nexpect now=5\npng /tmp/x.png\nkey L\n", out, err, hooks, on), 0);
    EXPECT_EQ(out.text(), "");
    // Image1 starts at Left 232, so 240 shows that "key L" did run.
    EXPECT_EQ(game.form.Image1->Left(), 240);
    // Passing over a look does not skip its argument check. The exact error text below also shows
    // that the first script reported nothing, as both write to the same sink.
    EXPECT_EQ(script::runScript("print\n", out, err, hooks, on), 2);
    EXPECT_EQ(err.text(), "line 1: wrong number of arguments to print\n");
}

// ---- The lines a recording writes, read back by the same language --------

TEST(ScriptRecorder, ItsLinesReplayToTheStateTheGameEndedIn)
{
    // Lends its clock and random source to the form made below; its own form is not played.
    game::HeadlessGame played;
    std::int64_t now = 0;
    std::string recording;
    // The recorder draws from the random source given here and notes each value, asks the second
    // argument for the time, and hands finished lines to the third. The time is a plain variable,
    // so the test can set moments without running a clock.
    script::Recorder recorder(
        played.random, [&now] { return now; },
        [&recording](const std::string& lines) { recording += lines; });
    played.random.queue(68);
    played.random.queue(200);
    // The recorder is the form's random source only from here on; its
    // draws are the ones queued above.
    scene::Platform platform{played.clock, recorder, {}, [] {}};
    game::TForm1 form(platform);
    recorder.record(form, "# a test\n");
    // Takes the two queued values, giving the suslik Left 200. The recording has to list them in a
    // random line ahead of the press, because on replay they must be queued before the press draws
    // them.
    form.suslik1->Click();
    now = 5;
    form.Timer2->fire();
    form.right1->Click();
    form.exit1->Click();
    // A moment is written once for the actions that share it: right1 follows Timer2 at 5 ms
    // without a second time comment.
    EXPECT_TRUE(
        recording.starts_with("# a test\n# at 0 ms\nrandom 68 200\npress suslik1\n# at 5 ms\nfire Timer2\n"
                              "press right1\nexpect weapon=1 "))
        << recording;
    // The expects stand before this line, since pressing exit1 ends a replay at once and anything
    // after it would never be checked.
    EXPECT_TRUE(recording.ends_with("\npress exit1\n")) << recording;
    EXPECT_NE(recording.find("expect Label1.Left=544 Label1.Top=16 Label1.Height=13 Label1.Visible=true "
                             "Label1.Caption=\"Uncount\"\n"),
              std::string::npos)
        << "a label's caption is checked, its width (a font's measure) is not";
    EXPECT_EQ(recording.find("Label1.Width"), std::string::npos);

    script::StringSink out, err;
    EXPECT_EQ(script::runScript(recording, out, err), 0) << err.text();
    // The same end on a platform whose font measures every caption wider.
    script::Hooks wide;
    // Gives each caption at least 100 pixels, so a recording that checked a width would fail here.
    wide.textWidth = [](std::string_view text) { return 100 + int(text.size()); };
    EXPECT_EQ(script::runScript(recording, out, err, wide), 0) << err.text();
    // And a different end fails the replay.
    std::string changed = recording;
    // 19 is the length of the text being replaced. Were it not in the recording, find would return
    // npos and replace would throw, so the test cannot pass by changing nothing.
    changed.replace(changed.find("susliks[0].Left=200"), 19, "susliks[0].Left=201");
    // Code 1 is a failed expect; 2 would mean that the altered recording could not be read.
    EXPECT_EQ(script::runScript(changed, out, err), 1);
}

TEST(ScriptLines, ARecordedMomentIsReadBackOnlyFromItsOwnForm)
{
    EXPECT_EQ(script::recordedTime(script::recordedTimeComment(4994)), 4994);
    // Blanks and tabs around the parts do not matter, but the blank after the # does: "#at 5 ms"
    // is turned down below.
    EXPECT_EQ(script::recordedTime("  #\tat 7  ms "), 7);
    // Each of these differs from the form in one point: sign, unit, trailing words, missing or
    // malformed number, missing blank, or a number too large for 64 bits. They give an empty
    // result, not an error.
    for (const char* other : {"# at -1 ms", "# at 5 s", "# at 5 ms later", "# at ms", "# at 5x ms",
                              "#at 5 ms", "# at 99999999999999999999 ms"})
        EXPECT_EQ(script::recordedTime(other), std::nullopt) << other;
}

#ifdef SUSLIK_SCRIPT_PATH
// The driver's --help lists the commands from the interpreter's own table,
// and every one it lists runs: none missing, none made up.
TEST(ScriptHelp, NamesEveryCommandOfTheTableAndOnlyThose)
{
    std::string help;
    // If the driver cannot be started, help stays empty and the search for the first command
    // fails, so the test does not pass unnoticed.
    if (std::FILE* pipe = popen(SUSLIK_SCRIPT_PATH " --help", "r")) {
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            help.append(buffer, read);
        pclose(pipe);
    }
    // The help folds its lines: read it as one.
    std::string unfolded;
    // Each newline becomes one blank, so a usage folded between two words is still found. That
    // holds only while the help folds without indenting the next line, as the search wants single
    // blanks.
    for (const char c : help)
        unfolded += c == '\n' ? ' ' : c;
    std::vector<std::string_view> names;
    for (const script::CommandUsage& command : script::commandUsages()) {
        names.push_back(command.name);
        EXPECT_NE(unfolded.find(std::string(command.name) + ' ' + std::string(command.arguments)),
                  std::string::npos)
            << command.name << " in\n"
            << help;
        script::StringSink out, err;
        // Run without arguments, a known command complains about their number, while an unknown
        // one would be reported as such. This relies on each command in the table needing at least
        // one argument.
        script::runScript(std::string(command.name) + "\n", out, err);
        EXPECT_EQ(err.text(), "line 1: wrong number of arguments to " + std::string(command.name) + "\n");
    }
    // The order counts as well as the names, so a command added to the table or moved within it
    // needs the same change here.
    EXPECT_EQ(names, (std::vector<std::string_view>{"press", "key", "advance", "tick", "fire", "random",
                                                    "seed", "print", "expect", "png"}));
}
#endif

} // namespace
