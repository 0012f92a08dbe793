#include "tools/script.h"

#include "scene/virtual_clock.h"

#include <cctype>
#include <charconv>
#include <deque>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tools {
namespace {

// A line of the script that cannot be carried out.
struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
    int line;
};

// The game's random source in a script: queued values first, then the
// generator, reseeded from the virtual clock so that a run is repeatable.
class ScriptRandom final : public scene::Random {
public:
    explicit ScriptRandom(const scene::VirtualClock& clock) : generator_([&clock] { return clock.nowMs(); })
    {
    }

    void queue(int value, int line) { queued_.push_back({value, line}); }
    void seed(std::uint64_t value) { generator_.seed(value); }

    void reseed() override { generator_.reseed(); }

    int below(int n) override
    {
        if (queued_.empty())
            return generator_.below(n);
        const Queued next = queued_.front();
        queued_.pop_front();
        if (next.value >= n)
            throw ScriptError(next.line, "random value " + std::to_string(next.value) + " is not below " +
                                             std::to_string(n) + ", the bound of the draw that took it");
        return next.value;
    }

private:
    struct Queued {
        int value;
        int line;
    };
    scene::ClockRandom generator_;
    std::deque<Queued> queued_;
};

// Splits a line into words at blanks; a double-quoted part of a word may
// hold blanks and keeps its quotes.
std::vector<std::string> splitWords(std::string_view line, int lineNumber)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (const char c : line) {
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(std::exchange(word, {}));
            inWord = false;
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        word += c;
        inWord = true;
    }
    if (quoted)
        throw ScriptError(lineNumber, "unterminated quote");
    if (inWord)
        words.push_back(word);
    return words;
}

template <class Int>
Int parseNumber(const std::string& text, int line, std::string_view what)
{
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw ScriptError(line, "malformed " + std::string(what) + " '" + text + "'");
    return value;
}

std::string quoted(const std::string& text) { return '"' + text + '"'; }
std::string boolText(bool value) { return value ? "true" : "false"; }

std::string colorText(scene::Color color)
{
    if (color.isBtnFace())
        return "clBtnFace";
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const int channel : {color.red(), color.green(), color.blue()}) {
        text += digits[channel >> 4];
        text += digits[channel & 15];
    }
    return text;
}

class Interpreter {
public:
    Interpreter(std::ostream& out, std::ostream& err, const ScriptHooks& hooks)
        : out_(out), err_(err), hooks_(hooks),
          random_(clock_), platform_{clock_, random_, hooks.textWidth, [this] { terminated_ = true; }},
          form_(platform_)
    {
        if (hooks.tickBudget > 0)
            clock_.setTickLimit(static_cast<std::uint64_t>(hooks.tickBudget));
    }

    int run(std::istream& in)
    {
        std::string text;
        int lineNumber = 0;
        try {
            while (std::getline(in, text)) {
                ++lineNumber;
                if (!text.empty() && text.back() == '\r')
                    text.pop_back();
                const std::vector<std::string> words = splitWords(text, lineNumber);
                if (words.empty() || words.front().starts_with('#'))
                    continue;
                if (const std::optional<int> code = execute(words, lineNumber))
                    return *code;
                if (terminated_)
                    return 0;
            }
        } catch (const ScriptError& error) {
            err_ << "line " << error.line << ": " << error.what() << '\n';
            return 2;
        }
        return 0;
    }

private:
    // Runs one command; returns an exit code when the run must stop.
    std::optional<int> execute(const std::vector<std::string>& words, int line)
    {
        const std::string& command = words.front();
        const auto arguments = [&](std::size_t least, std::size_t most) {
            if (words.size() - 1 < least || words.size() - 1 > most)
                throw ScriptError(line, "wrong number of arguments to " + command);
        };

        if (command == "press") {
            arguments(1, 1);
            scene::MenuItem* item = form_.findMenuItem(words[1]);
            if (!item)
                throw ScriptError(line, "unknown menu item '" + words[1] + "'");
            item->Click();
        } else if (command == "key") {
            arguments(1, 1);
            if (scene::MenuItem* item = form_.commandForKey(parseKey(words[1], line)))
                item->Click();
        } else if (command == "advance") {
            arguments(1, 1);
            const auto ms = parseNumber<std::int64_t>(words[1], line, "number");
            if (ms < 0)
                throw ScriptError(line, "cannot advance by a negative time");
            guardTicks(line, [&] { clock_.advance(ms); });
        } else if (command == "tick") {
            arguments(1, 2);
            scene::Timer* timer = form_.findTimer(words[1]);
            if (!timer)
                throw ScriptError(line, "unknown timer '" + words[1] + "'");
            const long long times = words.size() > 2 ? parseNumber<long long>(words[2], line, "number") : 1;
            for (long long i = 0; i < times && !terminated_ && !clock_.tickLimitReached(); ++i)
                guardTicks(line, [&] {
                    if (!clock_.runUntilTickOf(*timer) && !clock_.tickLimitReached())
                        throw ScriptError(line, words[1] + " is disabled");
                });
        } else if (command == "random") {
            arguments(1, static_cast<std::size_t>(-1));
            for (std::size_t i = 1; i < words.size(); ++i) {
                const int value = parseNumber<int>(words[i], line, "number");
                if (value < 0)
                    throw ScriptError(line, "random values cannot be negative");
                random_.queue(value, line);
            }
        } else if (command == "seed") {
            arguments(1, 1);
            random_.seed(parseNumber<std::uint64_t>(words[1], line, "number"));
        } else if (command == "print") {
            arguments(1, static_cast<std::size_t>(-1));
            for (std::size_t i = 1; i < words.size(); ++i) {
                const std::string value = evaluate(words[i], line);
                out_ << words[i] << '=' << value << '\n';
            }
        } else if (command == "expect") {
            arguments(1, static_cast<std::size_t>(-1));
            for (std::size_t i = 1; i < words.size(); ++i) {
                const std::string& check = words[i];
                const std::size_t equals = check.find('=');
                if (equals == std::string::npos)
                    throw ScriptError(line, "expect needs EXPR=VALUE, not '" + check + "'");
                const std::string actual = evaluate(check.substr(0, equals), line);
                if (actual != check.substr(equals + 1)) {
                    err_ << "line " << line << ": expected " << check << ", got " << actual << '\n';
                    return 1;
                }
            }
        } else if (command == "png") {
            arguments(1, 1);
            if (!hooks_.png)
                throw ScriptError(line, "png is not available in this build");
            if (const std::string error = hooks_.png(form_, words[1]); !error.empty())
                throw ScriptError(line, error);
        } else {
            throw ScriptError(line, "unknown command '" + command + "'");
        }
        return std::nullopt;
    }

    // Runs timer ticks; a run past the tick budget fails like a bad script.
    template <class Run>
    void guardTicks(int line, Run run)
    {
        run();
        if (clock_.tickLimitReached())
            throw ScriptError(line, "tick budget of " + std::to_string(hooks_.tickBudget) + " spent");
    }

    static scene::ShortCut parseKey(const std::string& name, int line)
    {
        std::string_view key = name;
        int code = 0;
        if (key.starts_with("Alt+")) {
            code = scene::ShortCut::alt;
            key.remove_prefix(4);
        }
        if (key.size() != 1 || !std::isalnum(static_cast<unsigned char>(key.front())))
            throw ScriptError(line, "unknown key '" + name + "'");
        return {code + std::toupper(static_cast<unsigned char>(key.front()))};
    }

    std::string evaluate(const std::string& expr, int line)
    {
        if (const std::optional<int> field = privateField(expr))
            return std::to_string(*field);
        if (expr == "now")
            return std::to_string(clock_.nowMs());
        const std::size_t dot = expr.rfind('.');
        if (dot == std::string::npos)
            throw ScriptError(line, "unknown name '" + expr + "'");
        const std::string name = expr.substr(0, dot);
        const std::string property = expr.substr(dot + 1);
        if (name == "Form1")
            return formProperty(property, line);
        if (scene::Control* control = listElement(name, line))
            return controlProperty(*control, property, line);
        if (scene::Control* control = form_.findControl(name))
            return controlProperty(*control, property, line);
        if (scene::MenuItem* item = form_.findMenuItem(name)) {
            if (property == "Caption")
                return quoted(item->Caption());
            if (property == "Enabled")
                return boolText(item->Enabled());
            throw unknownProperty(name, property, line);
        }
        if (scene::Timer* timer = form_.findTimer(name)) {
            if (property == "Enabled")
                return boolText(timer->Enabled());
            if (property == "Interval")
                return std::to_string(timer->Interval());
            throw unknownProperty(name, property, line);
        }
        throw ScriptError(line, "unknown name '" + name + "'");
    }

    std::optional<int> privateField(const std::string& name) const
    {
        if (name == "weapon")
            return form_.Weapon();
        if (name == "power")
            return form_.Power();
        if (name == "flightSteps")
            return form_.FlightSteps();
        if (name == "drift")
            return form_.Drift();
        if (name == "killCount")
            return form_.KillCount();
        if (name == "suslikCount")
            return form_.SuslikCount();
        if (name == "finaleTicks")
            return form_.FinaleTicks();
        return std::nullopt;
    }

    // `susliks[i]`, `holes[i]` or `trophies[i]`; null for any other name.
    scene::Control* listElement(const std::string& name, int line) const
    {
        const std::size_t open = name.find('[');
        if (open == std::string::npos || name.back() != ']')
            return nullptr;
        const std::string list = name.substr(0, open);
        const std::string indexText = name.substr(open + 1, name.size() - open - 2);
        const auto pick = [&](const auto& elements) -> scene::Control* {
            const auto index = parseNumber<std::size_t>(indexText, line, "index");
            if (index >= elements.size())
                throw ScriptError(line, "index " + indexText + " is past the end of " + list + " (" +
                                            std::to_string(elements.size()) + " elements)");
            return elements[index];
        };
        if (list == "susliks")
            return pick(form_.Susliks());
        if (list == "holes")
            return pick(form_.Holes());
        if (list == "trophies")
            return pick(form_.Trophies());
        throw ScriptError(line, "unknown list '" + list + "'");
    }

    std::string formProperty(const std::string& property, int line) const
    {
        if (property == "Left")
            return std::to_string(form_.Left());
        if (property == "Top")
            return std::to_string(form_.Top());
        if (property == "Width")
            return std::to_string(form_.Width());
        if (property == "Height")
            return std::to_string(form_.Height());
        if (property == "Color")
            return colorText(form_.color());
        if (property == "Caption")
            return quoted(form_.Caption());
        throw unknownProperty("Form1", property, line);
    }

    static std::string controlProperty(const scene::Control& control, const std::string& property, int line)
    {
        if (property == "Left")
            return std::to_string(control.Left());
        if (property == "Top")
            return std::to_string(control.Top());
        if (property == "Width")
            return std::to_string(control.Width());
        if (property == "Height")
            return std::to_string(control.Height());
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
        throw unknownProperty(control.Name().empty() ? "that control" : control.Name(), property, line);
    }

    static ScriptError unknownProperty(const std::string& name, const std::string& property, int line)
    {
        return ScriptError(line, name + " has no property '" + property + "'");
    }

    std::ostream& out_;
    std::ostream& err_;
    const ScriptHooks& hooks_;
    scene::VirtualClock clock_;
    ScriptRandom random_;
    scene::Platform platform_;
    game::TForm1 form_;
    bool terminated_ = false;
};

} // namespace

int runScript(std::istream& in, std::ostream& out, std::ostream& err, const ScriptHooks& hooks)
{
    // The game is built inside the try: a bad random value can surface from
    // any handler, the ones run at start-up too.
    try {
        Interpreter interpreter(out, err, hooks);
        return interpreter.run(in);
    } catch (const ScriptError& error) {
        err << "line " << error.line << ": " << error.what() << '\n';
        return 2;
    }
}

} // namespace tools
