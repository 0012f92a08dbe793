#include "web/page_script.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace web {

namespace {

// The words of a line, split at blanks. (No streams here: they would weigh
// down the page by more than the whole game.)
std::vector<std::string> words(std::string_view line)
{
    std::vector<std::string> result;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        result.emplace_back(line.substr(start, end - start));
        at = end;
    }
    return result;
}

template <class Int>
bool number(const std::string& text, Int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// Runs the lines one by one; the message for the first it cannot run.
std::string runLines(std::string_view script, scene::Form& form, scene::VirtualClock& clock,
                     scene::QueuedRandom& random)
{
    int lineNumber = 0;
    for (std::size_t at = 0; at < script.size();) {
        const std::size_t end = std::min(script.find('\n', at), script.size());
        const std::string line(script.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        const std::vector<std::string> w = words(line);
        const auto fail = [&](const std::string& why) {
            return "line " + std::to_string(lineNumber) + ": " + why;
        };
        if (w.empty() || w[0].starts_with('#') || w[0] == "print" || w[0] == "expect" || w[0] == "png")
            continue;
        if (w[0] == "press" && w.size() == 2) {
            scene::MenuItem* item = form.findMenuItem(w[1]);
            if (!item)
                return fail("unknown menu item '" + w[1] + "'");
            item->Click();
        } else if (w[0] == "key" && w.size() == 2) {
            const std::optional<scene::ShortCut> key = scene::parseShortCut(w[1]);
            if (!key)
                return fail("unknown key '" + w[1] + "'");
            if (scene::MenuItem* item = form.commandForKey(*key))
                item->Click();
        } else if (w[0] == "advance" && w.size() == 2) {
            std::int64_t ms = 0;
            if (!number(w[1], ms) || ms < 0)
                return fail("bad time '" + w[1] + "'");
            clock.advance(ms);
        } else if (w[0] == "tick" && (w.size() == 2 || w.size() == 3)) {
            scene::Timer* timer = form.findTimer(w[1]);
            long long times = 1;
            if (!timer || (w.size() == 3 && !number(w[2], times)))
                return fail("bad tick '" + line + "'");
            for (long long i = 0; i < times; ++i)
                if (!clock.runUntilTickOf(*timer))
                    return fail(w[1] + " is disabled");
        } else if (w[0] == "random" && w.size() >= 2) {
            for (std::size_t i = 1; i < w.size(); ++i) {
                int value = 0;
                if (!number(w[i], value) || value < 0)
                    return fail("bad random value '" + w[i] + "'");
                random.queue(value, lineNumber);
            }
        } else if (w[0] == "seed" && w.size() == 2) {
            std::uint64_t value = 0;
            if (!number(w[1], value))
                return fail("bad seed '" + w[1] + "'");
            random.seed(value);
        } else {
            return fail("cannot run '" + line + "' in the page");
        }
    }
    return {};
}

} // namespace

std::string runPageScript(std::string_view script, scene::Form& form, scene::VirtualClock& clock,
                          scene::QueuedRandom& random)
{
    try {
        const std::string error = runLines(script, form, clock, random);
        random.clearQueue();
        return error;
    } catch (const scene::QueuedDrawTooLarge& draw) {
        random.clearQueue();
        return "line " + std::to_string(draw.tag) + ": random value " + std::to_string(draw.value) +
               " is not below " + std::to_string(draw.bound) + ", the bound of the draw that took it";
    }
}

} // namespace web
