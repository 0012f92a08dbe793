/*
 * Plays a text script against a game, one command per line. The Interpreter splits a line into
 * words, finds the command in a table that also bounds its argument count, and runs the method
 * listed there on the form, the virtual clock or the random source. Trouble travels as exceptions:
 * run() turns a stopped run into 0 and a failed `expect` into 1, and reportingErrors() turns a bad
 * line or a bad random value into a message and 2. `print`, `expect` and stateExpectations() share
 * evaluate(), so a state written as `expect` lines uses the same text the script later compares.
 */
#include "tools/script.h"

#include "game/headless_game.h"
#include "scene/handler_observer.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tools {
namespace {

// A line of the script that cannot be carried out.
struct ScriptError : std::runtime_error {
    // The line number stays out of what(); reportingErrors() puts it in front of the message.
    ScriptError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
    int line;
};

// Characters a message shows of a word before it cuts it short.
constexpr std::size_t shownCharacters = 40;

// Indexed by half a byte: 0x1b gives digits 1 and b.
constexpr char hexDigits[] = "0123456789abcdef";

// Takes an unsigned char because a plain char may be signed, and a byte such as 0xc3 would then be
// negative and pass for a control character.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Length of the well-formed UTF-8 character at the start of `text`; 0 when
// it starts with a byte that begins none.
std::size_t utf8Length(std::string_view text)
{
    // Byte 0 is read without a check, so `text` must not be empty.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // Bytes 0x80 to 0xc1 give 0: they are continuation bytes, or leads that could only begin an
    // overlong form. So do bytes from 0xf5 up.
    const std::size_t length = lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
    // The range of the second byte: narrower after the leads of overlong
    // forms, of surrogates and of code points past U+10FFFF.
    const unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
    // The size has to be tested before byte(1) is read. A character cut off at the end of the text
    // counts as malformed.
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    // Later bytes have the full continuation range. For e2 82 ac the lead gives 3, 82 and ac both
    // lie within 80 to bf, and the result is 3; ed a0 80, a surrogate, already fails above because
    // a0 is past 9f.
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    return length;
}

// The text as a message shows it, without quotes around it.
std::string shown(std::string_view text)
{
    std::string result;
    std::size_t characters = 0;
    // `characters` counts what the reader sees, not bytes: a three-byte character or an escape
    // such as \x1b counts as one.
    for (std::size_t i = 0; i < text.size(); ++characters) {
        // Tested before the next character is added, so a text of exactly forty characters is
        // shown whole and the forty-first brings the ellipsis.
        if (characters == shownCharacters)
            return result + "…";
        const auto c = static_cast<unsigned char>(text[i]);
        // A control character is well-formed UTF-8 too, so it is given length 0 here to send it to
        // the escapes below.
        const std::size_t length = isControl(c) ? 0 : utf8Length(text.substr(i));
        // A backslash is doubled, so that a real one can't be taken for the start of an escape.
        if (c == '\\')
            result += "\\\\";
        else if (length > 0)
            result += text.substr(i, length);
        else if (c == 0)
            result += "\\0";
        else if (c == '\t')
            result += "\\t";
        else
            result += {'\\', 'x', hexDigits[c >> 4], hexDigits[c & 15]};
        // An escaped byte has length 0 but still takes up one byte; without the minimum of 1 the
        // loop would stand still.
        i += std::max<std::size_t>(length, 1);
    }
    return result;
}

// Splits a line into words at blanks; a double-quoted part of a word may
// hold blanks and keeps its quotes. A control character, other than a tab
// between or inside quotes, is an error: no name or value holds one.
std::vector<std::string> splitWords(std::string_view line, int lineNumber)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Tested before the quotes are looked at, so quoting a control character doesn't let it
        // through.
        if (c != '\t' && isControl(static_cast<unsigned char>(c))) {
            // The message shows the whole word, from the part already gathered up to the next
            // blank: a, byte 01, b gives "control character \x01 in 'a\x01b'".
            const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
            throw ScriptError(lineNumber, "control character " + shown(line.substr(i, 1)) + " in " +
                                              quoteWord(word + std::string(line.substr(i, end - i))));
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            // Several blanks in a row find `word` empty and add nothing. The exchange also clears
            // it for the next word.
            if (!word.empty())
                words.push_back(std::exchange(word, {}));
            continue;
        }
        // The quote is toggled and then kept: Label.Caption="a b" is one word that still holds its
        // quotes, which `expect` needs because evaluate() returns captions quoted.
        if (c == '"')
            quoted = !quoted;
        word += c;
    }
    if (quoted)
        throw ScriptError(lineNumber, "unterminated quote");
    // The last word has no blank after it to end it.
    if (!word.empty())
        words.push_back(word);
    return words;
}

template <class Int>
Int parseNumber(const std::string& text, int line, std::string_view what)
{
    // from_chars skips no blanks and takes no plus sign, and reading must stop exactly at the end
    // of the word: 12x is refused, as are an empty word, a number too large for Int, and a minus
    // sign when Int is unsigned.
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw ScriptError(line, "malformed " + std::string(what) + " " + quoteWord(text));
    return value;
}

// The word without the double quotes that group its blanks: a file name.
std::string unquoted(std::string word)
{
    std::erase(word, '"');
    return word;
}

// The same quotes that splitWords() leaves in a word, so a caption with blanks can be checked as
// printed.
std::string quoted(const std::string& text) { return '"' + text + '"'; }
std::string boolText(bool value) { return value ? "true" : "false"; }

std::string colorText(scene::Color color)
{
    // Given by name and not by channels, so the text doesn't hang on a particular shade.
    if (color.isBtnFace())
        return "clBtnFace";
    std::string text = "#";
    // Two digits per channel, the high half first: 255, 128, 0 gives #ff8000.
    for (const int channel : {color.red(), color.green(), color.blue()})
        text += {hexDigits[channel >> 4], hexDigits[channel & 15]};
    return text;
}

// A whole-number property by its name, and what reads it.
template <class Object>
struct IntPropertyRow {
    std::string_view name;
    // A pointer to a const getter, so reading a property can't change the object through it.
    int (Object::*read)() const;
};

// The private fields of the form.
constexpr IntPropertyRow<game::TForm1> fields[] = {
    {"weapon", &game::TForm1::Weapon},           {"power", &game::TForm1::Power},
    {"flightSteps", &game::TForm1::FlightSteps}, {"drift", &game::TForm1::Drift},
    {"killCount", &game::TForm1::KillCount},     {"suslikCount", &game::TForm1::SuslikCount},
    {"finaleTicks", &game::TForm1::FinaleTicks},
};

// The whole-number properties that the form and every control have.
template <class Object>
constexpr IntPropertyRow<Object> geometry[] = {
    {"Left", &Object::Left},
    {"Top", &Object::Top},
    {"Width", &Object::Width},
    {"Height", &Object::Height},
};

// The property of `object` named `property`, as text; nothing if `rows`
// has no such name.
template <class Object>
std::optional<std::string> readInt(std::span<const IntPropertyRow<Object>> rows, const Object& object,
                                   std::string_view property)
{
    for (const IntPropertyRow<Object>& row : rows)
        if (row.name == property)
            return std::to_string((object.*row.read)());
    // No match is not an error here: the caller goes on to other kinds of names and words the
    // error itself.
    return std::nullopt;
}

// One line of a script: its words and its number.
struct Line {
    // Borrowed, not owned: the words belong to runLines() and must outlive the call to execute().
    const std::vector<std::string>& words;
    int number;

    // Needs at least one word. runLines() skips blank lines, so a line that gets here has one.
    const std::string& command() const { return words.front(); }
    // The arguments, after the command.
    std::span<const std::string> arguments() const { return std::span(words).subspan(1); }
};

// A watched run that was ended from outside: the window closed, or Alt+X.
struct Stopped {};

// An `expect` that did not hold; its message is already written.
struct ExpectFailed {};

// Watches the form's handlers for the sake of pacing alone; the private base keeps that role out
// of its interface.
class Interpreter final : private scene::HandlerObserver {
public:
    Interpreter(std::ostream& out, std::ostream& err, const ScriptHooks& hooks, ScriptGame game)
        : out_(out), err_(err), hooks_(hooks), game_(game)
    {
        // Without a pace hook, ticking() would have nothing to do, so the form's observer is left
        // as it is.
        if (hooks_.pace)
            game_.form.setHandlerObserver(this);
    }
    // The form may hold this object's address, and a copy's destructor would clear the observer
    // while the original still needs it.
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;
    ~Interpreter() override
    {
        // The form can belong to the caller and outlive this object, so the pointer is taken back.
        // The condition matches the constructor's: an interpreter that set no observer clears
        // none.
        if (hooks_.pace)
            game_.form.setHandlerObserver(nullptr);
    }

    int run(std::istream& in)
    {
        // ScriptError is not caught here but goes on to reportingErrors(), which gives 2.
        try {
            return runLines(in);
        } catch (const Stopped&) {
            return 0;
        } catch (const ExpectFailed&) {
            return 1;
        }
    }

    std::string stateExpectations();

private:
    int runLines(std::istream& in)
    {
        std::string text;
        int lineNumber = 0;
        while (std::getline(in, text)) {
            // Blank lines and comments count too, so the numbers in messages match those in an
            // editor.
            ++lineNumber;
            // Drops the carriage return of a Windows line end, which splitWords() would refuse as
            // a control character.
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            // A # starts a comment only as the first character that is not blank; further along it
            // belongs to a word.
            if (const std::size_t first = text.find_first_not_of(" \t");
                first == std::string::npos || text[first] == '#') {
                // A comment such as "# at 250 ms" lets a watched run wait for that moment. The
                // virtual clock is not moved by it.
                if (const std::optional<std::int64_t> ms = recordedTime(text))
                    pace(*ms);
                continue;
            }
            const std::vector<std::string> words = splitWords(text, lineNumber);
            execute({words, lineNumber});
            // Once the game has ended, the rest of the script is left unread and the run counts as
            // a success.
            if (game_.terminated)
                return 0;
            pace(game_.clock.nowMs());
        }
        // getline() also stops on a read error, which must not pass for the end of the script. The
        // line that failed is the one after the last counted.
        if (in.bad())
            throw ScriptError(lineNumber + 1, "cannot read the script");
        return 0;
    }

    // Lets a watched run catch up with the moment `ms`; ends the run if it
    // was stopped meanwhile.
    void pace(std::int64_t ms)
    {
        if (!hooks_.pace)
            return;
        hooks_.pace(ms);
        // The hook may let the window close while it waits, so the flag is looked at after the
        // call. The exception leaves through whatever command is running, up to run().
        if (game_.terminated)
            throw Stopped{};
    }

    // Lets a long command be paced while it runs, where runLines() paces only after it.
    void ticking(scene::Timer&) override { pace(game_.clock.nowMs()); }

    // A command of the script: its name, how many arguments it takes, and
    // what runs it.
    struct Command {
        std::string_view name;
        // Both bounds are inclusive and leave out the command word itself.
        std::size_t least;
        std::size_t most;
        void (Interpreter::*run)(const Line&);
    };
    // The largest size there is, so no count exceeds it.
    static constexpr std::size_t any = static_cast<std::size_t>(-1);
    static const Command commands[];

    // Runs one line through the table of commands.
    void execute(const Line& line);

    // The menu item or timer the first argument names; `kind` words the error.
    template <class Object>
    Object& named(const Line& line, Object* (scene::Form::*find)(std::string_view) const,
                  std::string_view kind) const
    {
        // The first argument can be read without a check: the commands that use this require at
        // least one in the table.
        Object* object = (game_.form.*find)(line.arguments()[0]);
        if (!object)
            throw ScriptError(line.number,
                              "unknown " + std::string(kind) + " " + quoteWord(line.arguments()[0]));
        return *object;
    }

    void press(const Line& line) { named(line, &scene::Form::findMenuItem, "menu item").Click(); }

    void key(const Line& line)
    {
        const std::string& name = line.arguments()[0];
        const std::optional<scene::ShortCut> key = scene::parseShortCut(name);
        if (!key)
            throw ScriptError(line.number, "unknown key " + quoteWord(name));
        // A key that can't be parsed is an error in the script, but one without a command does
        // nothing.
        if (scene::MenuItem* item = game_.form.commandForKey(*key))
            item->Click();
    }

    void advance(const Line& line)
    {
        const auto ms = parseNumber<std::int64_t>(line.arguments()[0], line.number, "number");
        // The number is parsed as signed so that -5 gets this message and not "malformed number".
        // Zero is allowed.
        if (ms < 0)
            throw ScriptError(line.number, "cannot advance by a negative time");
        // Subtracting on this side avoids the overflow that now + ms could run into. With the
        // clock at 100, the largest step accepted is maxMs - 100.
        if (ms > scene::VirtualClock::maxMs - game_.clock.nowMs())
            throw ScriptError(line.number, "advance " + std::to_string(ms) +
                                               " would take the clock past its last moment, " +
                                               std::to_string(scene::VirtualClock::maxMs) + " ms (it is at " +
                                               std::to_string(game_.clock.nowMs()) + " ms)");
        guardTicks(line, [&] { game_.clock.advance(ms); });
    }

    void tick(const Line& line)
    {
        scene::Timer& timer = named(line, &scene::Form::findTimer, "timer");
        const long long times = line.arguments().size() > 1
                                    ? parseNumber<long long>(line.arguments()[1], line.number, "number")
                                    : 1;
        if (times < 1)
            throw ScriptError(line.number, "cannot tick a timer " + std::to_string(times) + " times");
        // Each of the ticks asked for is at least one tick delivered.
        if (times > commandTickBudget)
            throw overBudget(line);
        guardTicks(line, [&] {
            // A handler may end the game during these ticks; those still owed are then dropped
            // without an error.
            for (long long i = 0; i < times && !game_.terminated; ++i) {
                // True once the timer has ticked. The reasons for a false are told apart below,
                // and their order matters.
                if (game_.clock.runUntilTickOf(timer))
                    continue;
                // Comes first because a timer cut short by the limit is still running and would
                // get the message about the clock's end. Returning lets guardTicks() word the
                // error.
                if (game_.clock.tickLimitReached())
                    return;
                if (timer.isRunning())
                    throw ScriptError(line.number, "the next tick of " + timer.Name() +
                                                       " would fall past the clock's last moment, " +
                                                       std::to_string(scene::VirtualClock::maxMs) + " ms");
                // Also reached partway: if a handler stops the timer on its third tick, "tick
                // Timer1 5" fails when it asks for the fourth.
                throw ScriptError(line.number, timer.Name() + " is disabled");
            }
        });
    }

    void fire(const Line& line)
    {
        scene::Timer& timer = named(line, &scene::Form::findTimer, "timer");
        // Refused just as `tick` refuses it. Unlike `tick`, this asks nothing of the clock and
        // doesn't go through guardTicks().
        if (!timer.isRunning())
            throw ScriptError(line.number, timer.Name() + " is disabled");
        timer.fire();
    }

    void random(const Line& line)
    {
        for (const std::string& word : line.arguments()) {
            const int value = parseNumber<int>(word, line.number, "number");
            // Only the lower bound can be checked here; the upper one depends on the draw that
            // takes the value.
            if (value < 0)
                throw ScriptError(line.number, "random values cannot be negative");
            // The line number goes along as a tag. A value too large shows up later, under some
            // other command, and the message can then still name the line that queued it.
            game_.random.queue(value, line.number);
        }
    }

    void seed(const Line& line)
    {
        // Parsed as unsigned, so a negative seed is malformed.
        game_.random.seed(parseNumber<std::uint64_t>(line.arguments()[0], line.number, "number"));
    }

    void print(const Line& line)
    {
        for (const std::string& expr : line.arguments()) {
            // Evaluated before anything is written, so a bad expression leaves no half line;
            // values before it on the same line are already out.
            const std::string value = evaluate(expr, line.number);
            out_ << expr << '=' << value << '\n';
        }
    }

    void expect(const Line& line)
    {
        for (const std::string& check : line.arguments()) {
            // The first = separates the two sides, so the expected value may itself contain one.
            const std::size_t equals = check.find('=');
            if (equals == std::string::npos)
                throw ScriptError(line.number, "expect needs EXPR=VALUE, not " + quoteWord(check));
            const std::string actual = evaluate(check.substr(0, equals), line.number);
            // Compared as text, not as numbers: weapon=01 does not match 1.
            if (actual != check.substr(equals + 1)) {
                err_ << "line " << line.number << ": expected " << shown(check) << ", got " << shown(actual)
                     << '\n';
                // The first mismatch ends the script; later checks on the line are not evaluated.
                throw ExpectFailed{};
            }
        }
    }

    void png(const Line& line)
    {
        if (!hooks_.png)
            throw ScriptError(line.number, "png is not available in this build");
        const std::string path = unquoted(line.arguments()[0]);
        // A pair of quotes with nothing between them is a word to splitWords() but is empty once
        // unquoted.
        if (path.empty())
            throw ScriptError(line.number, "png needs a file name");
        // The hook returns an empty text on success and the reason otherwise.
        if (const std::string error = hooks_.png(game_.form, path); !error.empty())
            throw ScriptError(line.number, "cannot write " + quoteWord(path) + ": " + error);
    }

    // Runs timer ticks within the budgets, the run's and the command's; a
    // command that would go past either fails like a bad script.
    template <class Run>
    void guardTicks(const Line& line, Run run)
    {
        // Signed, so that the budget left over can come out negative below.
        const auto delivered = static_cast<long long>(game_.clock.ticksDelivered());
        // The run's budget counts from the clock's first tick, the command's from now, and the one
        // that runs out first applies. A run budget of zero or less means there is none. With 990
        // of 1000 delivered, 10 are left; if commandTickBudget is at least 10, the limit is 1000
        // and the message names the run's budget.
        const bool runBudgetFirst =
            hooks_.tickBudget > 0 && hooks_.tickBudget - delivered <= commandTickBudget;
        const long long limit = runBudgetFirst ? hooks_.tickBudget : delivered + commandTickBudget;
        // Keeps the limit from falling below the count already reached, as it would if the run's
        // budget were overspent on entry.
        game_.clock.setTickLimit(static_cast<std::uint64_t>(std::max(limit, delivered)));
        run();
        // The clock stops at the limit without throwing, so the outcome has to be asked for. An
        // error thrown by `run` itself passes by this check.
        if (!game_.clock.tickLimitReached())
            return;
        if (runBudgetFirst)
            throw ScriptError(line.number, "tick budget of " + std::to_string(hooks_.tickBudget) + " spent");
        throw overBudget(line);
    }

    // Returns the error for the caller to throw, so `tick` can refuse a hopeless count beforehand
    // with the same words.
    static ScriptError overBudget(const Line& line)
    {
        return ScriptError(line.number, line.command() + " would deliver more than " +
                                            std::to_string(commandTickBudget) +
                                            " ticks, the budget of one command");
    }

    std::string evaluate(const std::string& expr, int line)
    {
        // Names without a dot come first: the form's fields, then the clock.
        if (const auto value = readInt<game::TForm1>(fields, game_.form, expr))
            return *value;
        if (expr == "now")
            return std::to_string(game_.clock.nowMs());
        // Splits at the last dot: susliks[0].Left becomes susliks[0] and Left.
        const std::size_t dot = expr.rfind('.');
        if (dot == std::string::npos)
            throw ScriptError(line, "unknown name " + quoteWord(expr));
        const std::string name = expr.substr(0, dot);
        const std::string property = expr.substr(dot + 1);
        if (name == "Form1")
            return formProperty(property, line);
        // Tried before the lookups by name; it returns null for a name without brackets and throws
        // for an unknown list.
        if (scene::Control* control = listElement(name, line))
            return controlProperty(*control, property, line);
        if (scene::Control* control = game_.form.findControl(name))
            return controlProperty(*control, property, line);
        if (scene::MenuItem* item = game_.form.findMenuItem(name)) {
            if (property == "Caption")
                return quoted(item->Caption());
            if (property == "Enabled")
                return boolText(item->Enabled());
            throw unknownProperty(name, property, line);
        }
        if (scene::Timer* timer = game_.form.findTimer(name)) {
            if (property == "Enabled")
                return boolText(timer->Enabled());
            if (property == "Interval")
                return std::to_string(timer->Interval());
            throw unknownProperty(name, property, line);
        }
        throw ScriptError(line, "unknown name " + quoteWord(name));
    }

    // `susliks[i]`, `holes[i]` or `trophies[i]`; null for any other name.
    scene::Control* listElement(const std::string& name, int line) const
    {
        const std::size_t open = name.find('[');
        // The first test also guards back(): an empty name, as in ".Left", holds no bracket and
        // returns before back() is called.
        if (open == std::string::npos || name.back() != ']')
            return nullptr;
        const std::string list = name.substr(0, open);
        // What stands between the brackets: holes[12] has its bracket at 5 and is 9 long, so 9 - 5
        // - 2 = 2 characters are taken, "12".
        const std::string indexText = name.substr(open + 1, name.size() - open - 2);
        const auto pick = [&](const auto& elements) -> scene::Control* {
            // Parsed only once the list is known, so foo[x] is reported as an unknown list. The
            // unsigned type makes [-1] malformed, and [] is too.
            const auto index = parseNumber<std::size_t>(indexText, line, "index");
            // With an empty list even index 0 is refused.
            if (index >= elements.size())
                throw ScriptError(line, "index " + std::to_string(index) + " is past the end of " + list +
                                            " (" + std::to_string(elements.size()) + " elements)");
            return elements[index];
        };
        if (list == "susliks")
            return pick(game_.form.Susliks());
        if (list == "holes")
            return pick(game_.form.Holes());
        if (list == "trophies")
            return pick(game_.form.Trophies());
        throw ScriptError(line, "unknown list " + quoteWord(list));
    }

    std::string formProperty(const std::string& property, int line) const
    {
        const game::TForm1& form = game_.form;
        if (const auto value = readInt<scene::Form>(geometry<scene::Form>, form, property))
            return *value;
        if (property == "Color")
            return colorText(form.Color());
        if (property == "Caption")
            return quoted(form.Caption());
        throw unknownProperty("Form1", property, line);
    }

    static std::string controlProperty(const scene::Control& control, const std::string& property, int line)
    {
        // What the kinds of control have in common comes first; the casts below then give null for
        // a control of another kind, and its branch is skipped.
        if (const auto value = readInt<scene::Control>(geometry<scene::Control>, control, property))
            return *value;
        if (property == "Visible")
            return boolText(control.Visible());
        if (const auto* image = dynamic_cast<const scene::Image*>(&control); image && property == "Picture")
            return std::string(image->Picture().id());
        if (const auto* label = dynamic_cast<const scene::Label*>(&control); label && property == "Caption")
            return quoted(label->Caption());
        if (const auto* shape = dynamic_cast<const scene::Shape*>(&control)) {
            if (property == "Pen")
                return colorText(shape->Pen());
            if (property == "Brush")
                return colorText(shape->Brush());
        }
        // Controls made during play have no name, so the message needs other words for them.
        throw unknownProperty(control.Name().empty() ? "that control" : control.Name(), property, line);
    }

    static ScriptError unknownProperty(const std::string& name, const std::string& property, int line)
    {
        return ScriptError(line, name + " has no property " + quoteWord(property));
    }

    std::ostream& out_;
    std::ostream& err_;
    // A reference, so the caller's hooks must live as long as the interpreter does.
    const ScriptHooks& hooks_;
    ScriptGame game_;
};

// clang-format off
const Interpreter::Command Interpreter::commands[] = {
    {"press",   1, 1,   &Interpreter::press},
    {"key",     1, 1,   &Interpreter::key},
    {"advance", 1, 1,   &Interpreter::advance},
    {"tick",    1, 2,   &Interpreter::tick},
    {"fire",    1, 1,   &Interpreter::fire},
    {"random",  1, any, &Interpreter::random},
    {"seed",    1, 1,   &Interpreter::seed},
    {"print",   1, any, &Interpreter::print},
    {"expect",  1, any, &Interpreter::expect},
    {"png",     1, 1,   &Interpreter::png},
};
// clang-format on

void Interpreter::execute(const Line& line)
{
    for (const Command& command : commands) {
        if (command.name != line.command())
            continue;
        // Checked here once for the whole table, which is why the commands can read their required
        // arguments straight away.
        const std::size_t count = line.arguments().size();
        if (count < command.least || count > command.most)
            throw ScriptError(line.number, "wrong number of arguments to " + line.command());
        (this->*command.run)(line);
        return;
    }
    throw ScriptError(line.number, "unknown command " + quoteWord(line.command()));
}

std::string Interpreter::stateExpectations()
{
    const game::TForm1& form = game_.form;
    std::string lines;
    // One `expect` line of NAME.PROP=VALUE checks for each property.
    const auto expectLine = [&](const std::string& name, std::initializer_list<std::string_view> properties) {
        // Written through evaluate(), so each value has exactly the text `expect` will get for the
        // same state. The line number 0 stands for no line of a script.
        lines += "expect";
        for (const std::string_view property : properties) {
            const std::string expr = name + '.' + std::string(property);
            lines += ' ' + expr + '=' + evaluate(expr, 0);
        }
        lines += '\n';
    };

    // The fields have no object name in front, so they don't fit expectLine() and get a line of
    // their own.
    lines += "expect";
    for (const IntPropertyRow<game::TForm1>& field : fields)
        lines += ' ' + std::string(field.name) + '=' + std::to_string((form.*field.read)());
    lines += '\n';
    expectLine("Form1", {"Left", "Top", "Width", "Height", "Color", "Caption"});
    for (const scene::Control* control : form.drawOrder()) {
        if (control->Name().empty())
            continue; // made during play: in the lists below
        // The lists differ by kind because controlProperty() refuses a property that the kind
        // lacks, Picture on a label for one.
        switch (control->kind()) {
        case scene::ControlKind::Image:
            expectLine(control->Name(), {"Left", "Top", "Width", "Height", "Visible", "Picture"});
            break;
        case scene::ControlKind::Label:
            expectLine(control->Name(), {"Left", "Top", "Width", "Height", "Visible", "Caption"});
            break;
        case scene::ControlKind::Shape:
            expectLine(control->Name(), {"Left", "Top", "Width", "Height", "Visible", "Pen", "Brush"});
            break;
        }
    }
    for (const scene::MenuItem* top : form.menuBar()) {
        expectLine(top->Name(), {"Caption", "Enabled"});
        for (const scene::MenuItem* item : top->items())
            expectLine(item->Name(), {"Caption", "Enabled"});
    }
    for (const scene::Timer* timer : form.timers())
        expectLine(timer->Name(), {"Enabled", "Interval"});
    const auto expectList = [&](std::string_view list, std::size_t size,
                                std::initializer_list<std::string_view> properties) {
        // Elements are addressed by index, in the form that listElement() reads back. An empty
        // list adds no line.
        for (std::size_t i = 0; i < size; ++i)
            expectLine(std::string(list) + '[' + std::to_string(i) + ']', properties);
    };
    expectList("susliks", form.Susliks().size(), {"Left", "Top", "Visible", "Picture"});
    expectList("holes", form.Holes().size(), {"Left", "Top", "Visible"});
    expectList("trophies", form.Trophies().size(), {"Left", "Top", "Visible", "Picture"});
    return lines;
}

// Runs `run`, turning a line that cannot be carried out into its message
// and the exit code 2.
template <class Run>
int reportingErrors(std::ostream& err, Run run)
{
    // The exit code of `run` passes through unchanged; exceptions other than the two below are
    // left to the caller.
    try {
        return run();
    } catch (const ScriptError& error) {
        err << "line " << error.line << ": " << error.what() << '\n';
    } catch (const scene::QueuedDrawTooLarge& draw) {
        // The tag is the line of the `random` command that queued the value, not the line being
        // run when it was drawn.
        err << "line " << draw.tag << ": random value " << draw.value << " is not below " << draw.bound
            << ", the bound of the draw that took it\n";
    }
    return 2;
}

} // namespace

std::string quoteWord(std::string_view word)
{
    // Appended rather than built with operator+, which GCC 12 at -O3 wrongly
    // warns about (-Wrestrict) when the first operand is a literal.
    std::string quoted = "'";
    // shown() does the escaping and the cutting short, so the closing quote comes after the
    // ellipsis of a long word.
    quoted += shown(word);
    quoted += '\'';
    return quoted;
}

int runScript(std::istream& in, std::ostream& out, std::ostream& err, const ScriptHooks& hooks)
{
    // The game is built inside the try: a bad random value can surface from
    // any handler, the ones run at start-up too.
    return reportingErrors(err, [&] {
        game::HeadlessGame game(1, hooks.textWidth);
        // The temporary interpreter is destroyed at the end of this statement, before `game`, so
        // it can still take its observer back from the form.
        return Interpreter(out, err, hooks, {game.clock, game.random, game.form, game.terminated}).run(in);
    });
}

int runScript(std::istream& in, std::ostream& out, std::ostream& err, const ScriptHooks& hooks,
              ScriptGame game)
{
    // The caller's game is used as it stands and keeps the state the script leaves it in.
    return reportingErrors(err, [&] { return Interpreter(out, err, hooks, game).run(in); });
}

std::string stateExpectations(game::TForm1& form)
{
    // Only the form is read: the clock and the draws are not its state.
    scene::VirtualClock clock;
    scene::QueuedRandom random([] { return 0; });
    const bool running = false;
    std::ostringstream unused;
    // Without a pace hook the interpreter doesn't touch the form's observer, so a state can be
    // taken while another interpreter is watching the form.
    const ScriptHooks none;
    return Interpreter(unused, unused, none, {clock, random, form, running}).stateExpectations();
}

// The exact form recordedTime() reads back: 250 gives "# at 250 ms".
std::string recordedTimeComment(std::int64_t ms) { return "# at " + std::to_string(ms) + " ms"; }

std::optional<std::int64_t> recordedTime(std::string_view comment)
{
    std::istringstream words{std::string(comment)};
    std::string hash, at, number, unit, more;
    // Exactly four words: a fifth makes it an ordinary comment, and so does "#at 250 ms", where
    // the # doesn't stand alone.
    if (!(words >> hash >> at >> number >> unit) || words >> more || hash != "#" || at != "at" ||
        unit != "ms")
        return std::nullopt;
    std::int64_t ms = 0;
    // parseNumber() is not used because a malformed number is no error here; it just means an
    // ordinary comment.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), ms);
    if (error != std::errc{} || end != number.data() + number.size() || ms < 0)
        return std::nullopt;
    return ms;
}

} // namespace tools
