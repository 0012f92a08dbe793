#include "web/web_game.h"

#include "web/browser_timer_service.h"
#include "web/canvas.h"
#include "web/web_page.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdint>
#include <string>

namespace web {

namespace {

// clang-format off
EM_JS(void, js_game_ended, (int kills), { Module.suslikPage.gameEnded(kills); });
EM_JS(void, js_game_over, (int kills), { Module.suslikPage.gameOver(kills); });
// A script that did not run to its end: its message in the page
// (web/recording.js), and on the console.
EM_JS(void, js_script_failed, (const char* message), {
    const text = UTF8ToString(message);
    console.error("suslik: the page's script stopped: " + text);
    if (typeof suslikRecording !== "undefined")
        suslikRecording.showResult(text, false);
});
// clang-format on

// A seed for a live game, from the browser's own random source.
std::uint32_t browserSeed() { return static_cast<std::uint32_t>(emscripten_random() * 4294967296.0); }

class WebGame {
public:
    WebGame(const FormMaker& makeForm, std::span<const scene::PictureInfo> pictures, const Start& start,
            OutcomeReader outcome)
        : outcome_(std::move(outcome)),
          timers_(start.script.empty() && !start.replay ? BrowserTimerService::Start::Live
                                                        : BrowserTimerService::Start::Virtual),
          random_([this] { return timers_.nowMs(); },
                  start.script.empty() && !start.replay ? browserSeed() : 1),
          platform_{timers_, random_, canvas::textWidth, [this] { terminate(); }}, form_(makeForm(platform_)),
          page_(*form_, pictures, [this] { watchOutcome(); }), live_(!timers_.virtualClock())
    {
        if (start.script.empty() || !start.runScript)
            return;
        const std::string error = start.runScript(start.script, *timers_.virtualClock(), random_);
        // What the script queued and left unused is dropped.
        random_.clearQueue();
        if (!error.empty()) {
            js_script_failed(error.c_str());
            return;
        }
        if (!start.replay)
            goLive();
    }

    // Play starts: the browser's clock, the player's keys and clicks.
    void goLive()
    {
        timers_.goLive();
        live_ = true;
    }

    // The page, while the player may play; null during a replay, after a
    // failed script and once exit1 ran.
    WebPage* input() { return live_ ? page() : nullptr; }
    BrowserTimerService& timers() { return timers_; }
    scene::QueuedRandom& random() { return random_; }
    WebPage* page() { return ending_ ? nullptr : &page_; }
    const scene::Form& form() const { return *form_; }
    const BrowserTimerService& timers() const { return timers_; }
    // The kills so far; -1 when the game does not say.
    int kills() const { return outcome_ ? outcome_(*form_).kills : -1; }

private:
    void terminate();
    void watchOutcome();

    OutcomeReader outcome_;
    bool overShown_ = false;
    BrowserTimerService timers_;
    scene::QueuedRandom random_;
    scene::Platform platform_;
    std::unique_ptr<scene::Form> form_;
    WebPage page_;
    bool live_;
    bool ending_ = false;
};

// The game of this page, from main() until exit1.
std::unique_ptr<WebGame> running;

void release(void*)
{
    const int kills = running->kills();
    running.reset();
    js_game_ended(kills);
}

void WebGame::watchOutcome()
{
    if (overShown_ || !outcome_)
        return;
    if (const Outcome outcome = outcome_(*form_); outcome.over) {
        overShown_ = true;
        js_game_over(outcome.kills);
    }
}

void WebGame::terminate()
{
    if (ending_)
        return;
    // As a process that is asked to quit: nothing more runs from now, and
    // everything is released once the running handler has returned.
    ending_ = true;
    timers_.shutDown();
    emscripten_set_timeout(release, 0, nullptr);
}

} // namespace

void startGame(const FormMaker& makeForm, std::span<const scene::PictureInfo> pictures, const Start& start,
               OutcomeReader outcome)
{
    usePictures(pictures);
    running = std::make_unique<WebGame>(makeForm, pictures, start, std::move(outcome));
}

const scene::Form* runningForm() { return running && running->page() ? &running->page()->form() : nullptr; }

scene::VirtualClock* virtualClock() { return running ? running->timers().virtualClock() : nullptr; }

scene::QueuedRandom* queuedRandom() { return running ? &running->random() : nullptr; }

void goLive()
{
    if (running)
        running->goLive();
}

BrowserTimerService::History timerHistory(const scene::Timer& timer)
{
    return running ? running->timers().history(timer) : BrowserTimerService::History{};
}

} // namespace web

// The page's way in (page.js calls these).
extern "C" {

EMSCRIPTEN_KEEPALIVE int suslik_key(int code)
{
    web::WebPage* page = web::running ? web::running->input() : nullptr;
    return page && page->key(code) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void suslik_menu_click(int id)
{
    if (web::WebPage* page = web::running ? web::running->input() : nullptr)
        page->menuClick(id);
}

EMSCRIPTEN_KEEPALIVE void suslik_repaint_all()
{
    if (web::WebPage* page = web::running ? web::running->page() : nullptr)
        page->repaintAll();
}

// The page is hidden (1) or shown again (0): the game's time stands still
// while it is hidden.
EMSCRIPTEN_KEEPALIVE void suslik_set_hidden(int hidden)
{
    if (!web::running || !web::running->page())
        return;
    if (hidden)
        web::running->timers().pause();
    else
        web::running->timers().resume();
}

} // extern "C"
