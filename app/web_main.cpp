// The game in a web page: the same Form1, with the browser's front end, and
// the script language wired in: a test's ?script=, a recording replayed in
// the page at the pace it was played, and the game played here recorded.

#include "game/pictures.h"
#include "game/suslik.h"
#include "script/interpreter.h"
#include "script/lines.h"
#include "script/recorder.h"
#include "script/state.h"
#include "script/words.h"
#include "web/web_game.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace {

// clang-format off
EM_JS(char*, js_script_parameter, (), {
    const script = Module.suslikPage.scriptParameter();
    const size = lengthBytesUTF8(script) + 1;
    const text = _malloc(size);
    stringToUTF8(script, text, size);
    return text;
});
EM_JS(int, js_replay_pending, (), {
    return typeof suslikRecording !== "undefined" && suslikRecording.replayPending() ? 1 : 0;
});
EM_JS(void, js_start_replay, (), { suslikRecording.startReplay(); });
// clang-format on

std::string takeText(char* text)
{
    std::string result(text);
    free(text);
    return result;
}

// A message as the page shows it: its one line, without the newline.
std::string oneLine(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The game of this page, as the wiring sees it: Form1 on a platform whose
// draws go through the recorder and whose exit1 is noted.
struct PageGame {
    std::optional<scene::Platform> platform;
    std::optional<script::Recorder> recorder;
    game::TForm1* form = nullptr;
    bool terminated = false;
    std::string recording;
    double startedAt = emscripten_get_now();
};
PageGame page;

std::unique_ptr<scene::Form> makeForm(scene::Platform& platform)
{
    page.recorder.emplace(
        platform.random, [] { return static_cast<std::int64_t>(emscripten_get_now() - page.startedAt); },
        [](const std::string& lines) { page.recording += lines; });
    page.platform.emplace(scene::Platform{platform.timers, *page.recorder, platform.textWidth, [&platform] {
                                              page.terminated = true;
                                              platform.terminate();
                                          }});
    auto form = std::make_unique<game::TForm1>(*page.platform);
    page.form = form.get();
    page.recorder->record(*form,
                          "# suslik " SUSLIK_VERSION ": a game recorded in a web page\n"
                          "# Replay it with suslik-script FILE, watch it with suslik --replay FILE.\n");
    return form;
}

// The form while it runs; null once exit1 has released it.
game::TForm1* runningForm() { return web::runningForm() ? page.form : nullptr; }

script::Game scriptGame(scene::VirtualClock& clock, scene::QueuedRandom& random)
{
    return {clock, random, *page.form, page.terminated};
}

// A test's script before play: what acts on the game runs, what only looks
// is passed over, within the driver's limits and one budget of ticks for
// the whole script, so that no link can hold the tab.
std::string runSetUpScript(std::string_view text, scene::VirtualClock& clock, scene::QueuedRandom& random)
{
    script::Hooks hooks;
    hooks.passOverLooks = true;
    hooks.tickBudget = 2 * script::commandTickBudget;
    script::StringSink out, err;
    script::runScript(text, out, err, hooks, scriptGame(clock, random));
    return oneLine(err.text());
}

// A recording (or any script) watched in the page: its lines run as their
// moments come, the recorded ones (`# at MS ms`) and the virtual clock's.
// A line's ticks all run at once.
struct PageReplay {
    std::string text;
    std::size_t at = 0;
    std::int64_t recordedMoment = 0;
    script::StringSink out, err;
    script::Hooks hooks;
    std::unique_ptr<script::Run> run;
    std::optional<int> code;
};
std::optional<PageReplay> replay;
std::string replayResult;

// Runs the lines due by `elapsed` ms into the replay; the moment of the
// next, or nothing once the replay has ended.
std::optional<std::int64_t> stepReplay(double elapsed)
{
    PageReplay& r = *replay;
    scene::VirtualClock* clock = web::virtualClock();
    while (!r.code) {
        if (!clock) {
            r.code = 0; // exit1 has released the game
            break;
        }
        const std::int64_t due = std::max(r.recordedMoment, clock->nowMs());
        if (double(due) > elapsed)
            return due;
        if (r.at >= r.text.size()) {
            r.code = 0;
            break;
        }
        const std::size_t end = std::min(r.text.find('\n', r.at), r.text.size());
        const std::string_view line = std::string_view(r.text).substr(r.at, end - r.at);
        r.at = end + 1;
        if (const std::optional<std::int64_t> ms = script::recordedTime(line))
            r.recordedMoment = std::max(r.recordedMoment, *ms);
        r.code = r.run->line(line);
        if (page.terminated && !r.code)
            r.code = 0;
    }
    replayResult = *r.code == 0 ? "replayed exactly" : oneLine(r.err.text());
    r.run.reset();
    if (*r.code == 0 && !page.terminated)
        web::goLive();
    return std::nullopt;
}

} // namespace

int main()
{
    const bool replaying = js_replay_pending() != 0;
    web::startGame(
        makeForm, game::pictureSet, {takeText(js_script_parameter()), runSetUpScript, replaying},
        [](const scene::Form& form) {
            // Over once the finale has started and its timer has stopped.
            const auto& game = static_cast<const game::TForm1&>(form);
            return web::Outcome{game.FinaleTicks() > 0 && !game.Timer3->Enabled(), game.KillCount()};
        });
    if (replaying)
        js_start_replay();
}

// The page's way in for the script language (web/recording.js calls these).
extern "C" {

// Starts replaying the script of `size` bytes at `text` in the game, which
// waits on the virtual clock for it. Returns 0, or 1 when there is no such
// game (it has started to play).
EMSCRIPTEN_KEEPALIVE int suslik_replay_begin(const char* text, int size)
{
    scene::VirtualClock* clock = web::virtualClock();
    scene::QueuedRandom* random = web::queuedRandom();
    if (!clock || !random || !runningForm() || replay)
        return 1;
    replay.emplace();
    // (The run refuses a line or a script past their limits.)
    replay->text.assign(text, std::size_t(std::max(size, 0)));
    replay->hooks.noPng = "png writes a file, which a replay never does";
    replay->run =
        std::make_unique<script::Run>(scriptGame(*clock, *random), replay->out, replay->err, replay->hooks);
    return 0;
}

// Runs what is due `elapsedMs` into the replay. Returns the moment, in ms
// from the replay's start, of the next line; -1 once it has ended.
EMSCRIPTEN_KEEPALIVE double suslik_replay_step(double elapsedMs)
{
    if (!replay)
        return -1;
    if (replay->code)
        return -1; // ended already
    const std::optional<std::int64_t> next = stepReplay(elapsedMs);
    return next ? double(*next) : -1;
}

// "replayed exactly", or the driver's `line N: …` message.
EMSCRIPTEN_KEEPALIVE const char* suslik_replay_result() { return replayResult.c_str(); }

// The game played in this page so far, as a recording: what the recorder
// wrote, and the final state as `expect` lines (unless exit1 wrote it).
EMSCRIPTEN_KEEPALIVE const char* suslik_recording()
{
    static std::string text;
    text = page.recording;
    if (game::TForm1* form = runningForm(); form && page.recorder && !page.recorder->finished())
        text += script::stateExpectations(*form);
    return text.c_str();
}

// For tests and for looking at a running game from the browser's console:
// what `print NAME.PROPERTY` prints (captions in quotes), the number of
// controls as `Form1.Controls`, and a timer's StartedAt, StoppedAt and Ticks
// on the browser's clock; empty when unknown or once the game has ended.
EMSCRIPTEN_KEEPALIVE const char* suslik_probe(const char* name, const char* property)
{
    static std::string probed;
    probed.clear();
    const game::TForm1* form = runningForm();
    if (!form)
        return probed.c_str();
    const std::string_view what = property;
    if (std::string_view(name) == "Form1" && what == "Controls") {
        probed = std::to_string(form->drawOrder().size());
        return probed.c_str();
    }
    if (const scene::Timer* timer = form->findTimer(name);
        timer && (what == "StartedAt" || what == "StoppedAt" || what == "Ticks")) {
        const web::BrowserTimerService::History history = web::timerHistory(*timer);
        probed = what == "Ticks"
                     ? std::to_string(history.ticks)
                     : std::to_string(what == "StartedAt" ? history.startedAt : history.stoppedAt);
        return probed.c_str();
    }
    try {
        const scene::VirtualClock* clock = web::virtualClock();
        probed =
            script::valueOf(*form, clock ? clock->nowMs() : 0, std::string(name) + '.' + std::string(what));
    } catch (const script::ScriptError&) {
        probed.clear();
    }
    return probed.c_str();
}

} // extern "C"
