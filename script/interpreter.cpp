/*
 * Runs a script line by line against a borrowed game and turns the way it ends into an exit code.
 * A line is measured against the size limits, split into words and matched with a static table,
 * whose member pointers run the command on the form, the clock and the random queue. Commands
 * report trouble by throwing; Interpreter::line() catches it, writes the message if none is out
 * yet and keeps the code, after which further lines do nothing. With a pace hook set, the
 * interpreter also observes the form, so that timer ticks can be held back until their moment.
 */
#include "script/interpreter.h"

#include "game/headless_game.h"
#include "scene/handler_observer.h"
#include "script/lines.h"
#include "script/state.h"
#include "script/words.h"

#include <algorithm>
#include <vector>

namespace script {
namespace {

// A watched run that was ended from outside: the window closed, or Alt+X.
struct Stopped {};

// An `expect` that did not hold; its message is already written.
struct ExpectFailed {};

// One line of a script: its words.
struct Line {
    // Borrowed: the vector must outlive the Line. runLine() keeps it in a local while the command
    // runs.
    const std::vector<std::string>& words;

    // Needs at least one word, since front() of an empty vector is undefined; blank lines are
    // turned back before a Line is built.
    const std::string& command() const { return words.front(); }
    // The arguments, after the command.
    std::span<const std::string> arguments() const { return std::span(words).subspan(1); }
};

// The word without the double quotes that group its blanks: a file name.
std::string unquoted(std::string word)
{
    // Drops every double quote in the word, not just a pair around it: `a"b c"d` becomes `ab cd`.
    std::erase(word, '"');
    return word;
}

} // namespace

class Run::Interpreter final : private scene::HandlerObserver {
public:
    Interpreter(Game game, Sink& out, Sink& err, const Hooks& hooks)
        : out_(out), err_(err), hooks_(hooks), game_(game)
    {
        // An unpaced run leaves whatever observer the form has in place.
        if (hooks_.pace)
            game_.form.setHandlerObserver(this);
    }
    // The form may hold this object's address. A copy would not be registered, yet its destructor
    // would clear the registration.
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;
    ~Interpreter() override
    {
        // The form outlives the interpreter and would otherwise keep a pointer to a dead observer.
        if (hooks_.pace)
            game_.form.setHandlerObserver(nullptr);
    }

    std::optional<int> line(std::string_view text)
    {
        // The first code stands: later lines are neither run nor counted, so lineNumber() stays at
        // the line that ended the run.
        if (ended_)
            return ended_;
        // Counted before the line runs, blank lines and comments included, so that messages raised
        // while it runs carry its own number, from 1.
        ++lineNumber_;
        try {
            runLine(text);
            // exit1 may run inside a command that clicks or ticks. The command then returns
            // normally, and only this flag, a reference into the game, tells.
            if (game_.terminated)
                ended_ = 0;
        } catch (const Stopped&) {
            ended_ = 0;
        } catch (const ExpectFailed&) {
            // expect() wrote its message before it threw, so only the code is set; fail() would
            // write a second message and give 2.
            ended_ = 1;
        } catch (const ScriptError& error) {
            fail(lineNumber_, error.what());
        } catch (const scene::QueuedDrawTooLarge& draw) {
            fail(draw.tag, "random value " + std::to_string(draw.value) + " is not below " +
                               std::to_string(draw.bound) + ", the bound of the draw that took it");
        }
        return ended_;
    }

    int lineNumber() const { return lineNumber_; }

    // A command of the script: its name, its arguments as `--help` shows
    // them, how many it takes, and what runs it.
    struct Command {
        CommandUsage usage;
        // Both bounds are inclusive and leave out the command word itself.
        std::size_t least = 0;
        std::size_t most = 0;
        // Called by execute() after the count is checked, so a command that takes at least one
        // argument may read arguments()[0] without a test.
        void (Interpreter::*run)(const Line&) = nullptr;
        bool looks = false; // only looks at the game: print, expect, png
    };
    // The largest size_t: no count can be greater, so a command with this bound never has too many
    // arguments.
    static constexpr std::size_t any = static_cast<std::size_t>(-1);
    static const Command commands[];

private:
    // Takes the line number as a parameter because a draw that is too large may be blamed on an
    // earlier line than the current one.
    void fail(int line, const std::string& message)
    {
        err_.write("line " + std::to_string(line) + ": " + message + '\n');
        ended_ = 2;
    }

    void runLine(std::string_view text)
    {
        // The 1 stands for the newline that was cut off. Comments and blank lines count as well.
        scriptBytes_ += text.size() + 1;
        if (text.size() > maxLineBytes)
            throw ScriptError("a line of more than " + std::to_string(maxLineBytes) +
                              " bytes, the longest a script may hold");
        // Four lines of the greatest length already fail here: 4 * (16,777,216 + 1) is 67,108,868,
        // four more than the 67,108,864 allowed.
        if (scriptBytes_ > maxScriptBytes)
            throw ScriptError("the script goes past " + std::to_string(maxScriptBytes) +
                              " bytes, the most it may hold");
        // Left by a script with CRLF line ends. Kept, it would stop an empty line from passing for
        // blank and a time comment from ending in `ms`.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (const std::size_t first = text.find_first_not_of(" \t");
            first == std::string_view::npos || text[first] == '#') {
            // Comments are otherwise ignored, but a recorded time such as `# at 1500 ms` holds a
            // paced run back until then.
            if (const std::optional<std::int64_t> ms = recordedTime(text))
                pace(*ms);
            return;
        }
        const std::vector<std::string> words = splitWords(text);
        execute({words});
        // Comes before the time check, so a game that ended on this line gives 0 even if the run's
        // time is up too.
        if (game_.terminated)
            return;
        // Reached only after a command, as blank lines and comments have returned above.
        if (hooks_.outOfTime && hooks_.outOfTime())
            throw ScriptError(hooks_.timeLimit);
        pace(game_.clock.nowMs());
    }

    // Lets a watched run catch up with the moment `ms`; ends the run if it
    // was stopped meanwhile.
    void pace(std::int64_t ms)
    {
        if (!hooks_.pace)
            return;
        hooks_.pace(ms);
        // The hook may end the game while it waits, so the flag is read after it. The exception
        // leaves whatever command is under way, a loop of ticks included, and is caught in line().
        if (game_.terminated)
            throw Stopped{};
    }

    void ticking(scene::Timer&) override { pace(game_.clock.nowMs()); }

    // Runs one line through the table of commands.
    void execute(const Line& line);

    // The menu item or timer the first argument names; `kind` words the error.
    template <class Object>
    Object& named(const Line& line, Object* (scene::Form::*find)(std::string_view) const,
                  std::string_view kind) const
    {
        // `find` is a pointer to a lookup method of the form, which lets one template serve menu
        // items and timers.
        Object* object = (game_.form.*find)(line.arguments()[0]);
        if (!object)
            throw ScriptError("unknown " + std::string(kind) + " " + quoteWord(line.arguments()[0]));
        return *object;
    }

    void press(const Line& line) { named(line, &scene::Form::findMenuItem, "menu item").Click(); }

    void key(const Line& line)
    {
        const std::string& name = line.arguments()[0];
        const std::optional<scene::ShortCut> key = scene::parseShortCut(name);
        if (!key)
            throw ScriptError("unknown key " + quoteWord(name));
        // A key that parses but belongs to no menu command does nothing; that is not an error.
        if (scene::MenuItem* item = game_.form.commandForKey(*key))
            item->Click();
    }

    void advance(const Line& line)
    {
        const auto ms = parseNumber<std::int64_t>(line.arguments()[0], "number");
        if (ms < 0)
            throw ScriptError("cannot advance by a negative time");
        // Compares with the time left instead of adding: nowMs() + ms could overflow for a huge
        // ms, while the difference cannot with the clock between 0 and maxMs.
        if (ms > scene::VirtualClock::maxMs - game_.clock.nowMs())
            throw ScriptError("advance " + std::to_string(ms) +
                              " would take the clock past its last moment, " +
                              std::to_string(scene::VirtualClock::maxMs) + " ms (it is at " +
                              std::to_string(game_.clock.nowMs()) + " ms)");
        guardTicks(line, [&] { game_.clock.advance(ms); });
    }

    void tick(const Line& line)
    {
        scene::Timer& timer = named(line, &scene::Form::findTimer, "timer");
        const long long times =
            line.arguments().size() > 1 ? parseNumber<long long>(line.arguments()[1], "number") : 1;
        // Zero is refused as well, not taken as nothing to do.
        if (times < 1)
            throw ScriptError("cannot tick a timer " + std::to_string(times) + " times");
        // Each of the ticks asked for is at least one tick delivered.
        if (times > commandTickBudget)
            throw overBudget(line);
        guardTicks(line, [&] {
            // A handler that ends the game also ends the loop; the ticks still owed are dropped
            // without an error.
            for (long long i = 0; i < times && !game_.terminated; ++i) {
                if (game_.clock.runUntilTickOf(timer))
                    continue;
                // Asked first, before the other reasons for a failed tick. Returning here is no
                // success: guardTicks() sees the same limit and throws the budget error.
                if (game_.clock.tickLimitReached())
                    return;
                if (timer.isRunning())
                    throw ScriptError("the next tick of " + timer.Name() +
                                      " would fall past the clock's last moment, " +
                                      std::to_string(scene::VirtualClock::maxMs) + " ms");
                throw ScriptError(timer.Name() + " is disabled");
            }
        });
    }

    void fire(const Line& line)
    {
        scene::Timer& timer = named(line, &scene::Form::findTimer, "timer");
        // The timer is fired directly, without running the clock to its next tick as tick() does,
        // but a disabled timer is refused here too.
        if (!timer.isRunning())
            throw ScriptError(timer.Name() + " is disabled");
        timer.fire();
    }

    void random(const Line& line)
    {
        for (const std::string& word : line.arguments()) {
            const int value = parseNumber<int>(word, "number");
            if (value < 0)
                throw ScriptError("random values cannot be negative");
            // The bound is unknown until a draw takes the value, so it cannot be checked here; the
            // line number goes along for the message if the value proves too large.
            game_.random.queue(value, lineNumber_);
        }
    }

    void seed(const Line& line)
    {
        game_.random.seed(parseNumber<std::uint64_t>(line.arguments()[0], "number"));
    }

    void print(const Line& line)
    {
        // Each value is written as soon as it is read: with `print now nope`, the line for `now`
        // is out before the unknown name ends the run.
        for (const std::string& expr : line.arguments())
            out_.write(expr + '=' + valueOf(game_.form, game_.clock.nowMs(), expr) + '\n');
    }

    void expect(const Line& line)
    {
        for (const std::string& check : line.arguments()) {
            // The first `=` splits the check, so the value may hold others: `Form1.Caption="a=b"`
            // gives `Form1.Caption` and `"a=b"`.
            const std::size_t equals = check.find('=');
            if (equals == std::string::npos)
                throw ScriptError("expect needs EXPR=VALUE, not " + quoteWord(check));
            const std::string actual =
                valueOf(game_.form, game_.clock.nowMs(), std::string_view(check).substr(0, equals));
            // Compared as text, not as numbers: `power=05` does not hold when the power is 5. The
            // first check that fails ends the run.
            if (actual != std::string_view(check).substr(equals + 1)) {
                err_.write("line " + std::to_string(lineNumber_) + ": expected " + shown(check) + ", got " +
                           shown(actual) + '\n');
                throw ExpectFailed{};
            }
        }
    }

    void png(const Line& line)
    {
        if (!hooks_.png)
            throw ScriptError(hooks_.noPng);
        const std::string name = unquoted(line.arguments()[0]);
        // A word made of quotes alone, `""`, ends up empty here.
        if (name.empty())
            throw ScriptError("png needs a file name");
        if (const std::string error = hooks_.png(game_.form, name); !error.empty())
            throw ScriptError("cannot write " + quoteWord(name) + ": " + error);
    }

    // Runs timer ticks within the budgets, the run's and the command's; a
    // command that would go past either fails like a bad script.
    template <class RunTicks>
    void guardTicks(const Line& line, RunTicks run)
    {
        const auto delivered = static_cast<long long>(game_.clock.ticksDelivered());
        // The run's budget decides when no more is left of it than one command may use. With a
        // budget of 12,000,000 and 3,000,000 delivered, 9,000,000 are left, and the limit is
        // 12,000,000. With 1,000,000 delivered, 11,000,000 are left, so the command's own budget
        // sets the limit at 11,000,000.
        const bool runBudgetFirst =
            hooks_.tickBudget > 0 && hooks_.tickBudget - delivered <= commandTickBudget;
        const long long limit = runBudgetFirst ? hooks_.tickBudget : delivered + commandTickBudget;
        // The clock takes a total, not a count for this command. The total is kept from falling
        // below the ticks already delivered, as when a game made elsewhere comes with more of them
        // than the run's budget.
        game_.clock.setTickLimit(static_cast<std::uint64_t>(std::max(limit, delivered)));
        run();
        if (!game_.clock.tickLimitReached())
            return;
        if (runBudgetFirst)
            throw ScriptError("tick budget of " + std::to_string(hooks_.tickBudget) + " spent");
        throw overBudget(line);
    }

    // Returns the error and leaves the throw to the caller: tick() refuses a count before any tick
    // runs, guardTicks() complains afterwards, both in the same words.
    static ScriptError overBudget(const Line& line)
    {
        return ScriptError(line.command() + " would deliver more than " + std::to_string(commandTickBudget) +
                           " ticks, the budget of one command");
    }

    Sink& out_;
    Sink& err_;
    const Hooks& hooks_;
    Game game_;
    int lineNumber_ = 0;
    std::size_t scriptBytes_ = 0;
    // Empty while the run goes on; once set, it is what every later call of line() returns.
    std::optional<int> ended_;
};

// clang-format off
const Run::Interpreter::Command Run::Interpreter::commands[] = {
    {{command::press,   "ITEM"},          1, 1,   &Interpreter::press},
    {{command::key,     "KEY"},           1, 1,   &Interpreter::key},
    {{command::advance, "MS"},            1, 1,   &Interpreter::advance},
    {{command::tick,    "TIMER [N]"},     1, 2,   &Interpreter::tick},
    {{command::fire,    "TIMER"},         1, 1,   &Interpreter::fire},
    {{command::random,  "V..."},          1, any, &Interpreter::random},
    {{command::seed,    "N"},             1, 1,   &Interpreter::seed},
    {{command::print,   "EXPR..."},       1, any, &Interpreter::print,  true},
    {{command::expect,  "EXPR=VALUE..."}, 1, any, &Interpreter::expect, true},
    {{command::png,     "FILE"},          1, 1,   &Interpreter::png,    true},
};
// clang-format on

void Run::Interpreter::execute(const Line& line)
{
    for (const Command& command : commands) {
        if (command.usage.name != line.command())
            continue;
        const std::size_t count = line.arguments().size();
        if (count < command.least || count > command.most)
            throw ScriptError("wrong number of arguments to " + line.command());
        // Comes after the count check: a `print` without arguments fails even when looks are
        // passed over, but an unknown name in one goes unnoticed, as its expressions are not read.
        if (command.looks && hooks_.passOverLooks)
            return;
        (this->*command.run)(line);
        return;
    }
    throw ScriptError("unknown command " + quoteWord(line.command()));
}

std::span<const CommandUsage> commandUsages()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const auto usages = [] {
        std::vector<CommandUsage> list;
        for (const Run::Interpreter::Command& command : Run::Interpreter::commands)
            list.push_back(command.usage);
        return list;
    }();
    return usages;
}

Run::Run(Game game, Sink& out, Sink& err, const Hooks& hooks)
    : interpreter_(std::make_unique<Interpreter>(game, out, err, hooks))
{
}

// Defaulted here, where Interpreter is a complete type, because unique_ptr needs that to delete
// it.
Run::~Run() = default;

std::optional<int> Run::line(std::string_view text) { return interpreter_->line(text); }

int Run::lines(std::string_view text)
{
    std::optional<int> code;
    // The lambda stores the code and asks for the next line while it is empty, so the walk stops
    // at the line that ended the run. A text without lines gives 0.
    forEachLine(text, [&](std::string_view line) { return !(code = interpreter_->line(line)); });
    return code.value_or(0);
}

int Run::lineNumber() const { return interpreter_->lineNumber(); }

int runScript(std::string_view text, Sink& out, Sink& err, const Hooks& hooks)
{
    // The game is made before the first line; no draw is queued yet, so its
    // start-up handlers cannot fail.
    game::HeadlessGame game(1, hooks.textWidth);
    return runScript(text, out, err, hooks, {game.clock, game.random, game.form, game.terminated});
}

int runScript(std::string_view text, Sink& out, Sink& err, const Hooks& hooks, Game game)
{
    // The temporary Run is destroyed before the caller goes on, which takes a paced run's observer
    // off the form again.
    return Run(game, out, err, hooks).lines(text);
}

} // namespace script
