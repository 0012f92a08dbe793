#include "web/web_game.h"

#include "web/browser_timer_service.h"
#include "web/canvas.h"
#include "web/page_script.h"
#include "web/web_page.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdlib>
#include <random>
#include <string>

namespace web {

namespace {

// clang-format off
EM_JS(void, js_game_ended, (int kills), { Module.suslikPage.gameEnded(kills); });
EM_JS(void, js_game_over, (int kills), { Module.suslikPage.gameOver(kills); });
EM_JS(char*, js_script_parameter, (), {
    const script = Module.suslikPage.scriptParameter();
    const size = lengthBytesUTF8(script) + 1;
    const text = _malloc(size);
    stringToUTF8(script, text, size);
    return text;
});
EM_JS(void, js_script_failed, (const char* message), {
    console.error("suslik: the page's script stopped: " + UTF8ToString(message));
});
// clang-format on

class WebGame {
public:
    // A test's `script`, if any, runs on a virtual clock before play.
    WebGame(const FormMaker& makeForm, std::span<const scene::PictureInfo> pictures,
            const std::string& script, OutcomeReader outcome)
        : outcome_(std::move(outcome)),
          timers_(script.empty() ? BrowserTimerService::Start::Live : BrowserTimerService::Start::Virtual),
          random_([this] { return timers_.nowMs(); }, script.empty() ? std::random_device{}() : 1),
          platform_{timers_, random_, canvas::textWidth, [this] { terminate(); }}, form_(makeForm(platform_)),
          page_(*form_, pictures, [this] { watchOutcome(); })
    {
        if (script.empty())
            return;
        if (const std::string error = runPageScript(script, *form_, *timers_.virtualClock(), random_);
            !error.empty())
            js_script_failed(error.c_str());
        timers_.goLive();
    }

    WebPage* page() { return ending_ ? nullptr : &page_; }
    const scene::Form& form() const { return *form_; }
    const BrowserTimerService& timers() const { return timers_; }
    BrowserTimerService& timers() { return timers_; }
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

std::string boolText(bool value) { return value ? "true" : "false"; }

// One property of the scene, as text: NAME.PROPERTY for a control or a timer
// ("Image1.Left", "Timer1.Enabled"), or Form1's own; empty if unknown.
std::string probe(const WebGame& game, const std::string& name, const std::string& property)
{
    const scene::Form& form = game.form();
    if (name == "Form1") {
        if (property == "Width")
            return std::to_string(form.Width());
        if (property == "Height")
            return std::to_string(form.Height());
        if (property == "Controls")
            return std::to_string(form.drawOrder().size());
        return {};
    }
    if (const scene::Control* control = form.findControl(name)) {
        if (property == "Left")
            return std::to_string(control->Left());
        if (property == "Top")
            return std::to_string(control->Top());
        if (property == "Visible")
            return boolText(control->Visible());
        if (property == "Picture" && control->kind() == scene::ControlKind::Image)
            return std::string(static_cast<const scene::Image&>(*control).Picture().id());
        if (property == "Caption" && control->kind() == scene::ControlKind::Label)
            return static_cast<const scene::Label&>(*control).Caption();
        return {};
    }
    if (const scene::Timer* timer = form.findTimer(name)) {
        const BrowserTimerService::History history = game.timers().history(*timer);
        if (property == "Enabled")
            return boolText(timer->Enabled());
        if (property == "Interval")
            return std::to_string(timer->Interval());
        if (property == "StartedAt")
            return std::to_string(history.startedAt);
        if (property == "StoppedAt")
            return std::to_string(history.stoppedAt);
        if (property == "Ticks")
            return std::to_string(history.ticks);
    }
    return {};
}

// The text handed to page.js by the last probe.
std::string probed;

} // namespace

void startGame(const FormMaker& makeForm, std::span<const scene::PictureInfo> pictures, OutcomeReader outcome)
{
    loadPictures(pictures);
    char* script = js_script_parameter();
    running = std::make_unique<WebGame>(makeForm, pictures, script, std::move(outcome));
    std::free(script);
}

} // namespace web

// The page's way in (page.js calls these).
extern "C" {

EMSCRIPTEN_KEEPALIVE int suslik_key(int code)
{
    web::WebPage* page = web::running ? web::running->page() : nullptr;
    return page && page->key(code) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void suslik_menu_click(int id)
{
    if (web::WebPage* page = web::running ? web::running->page() : nullptr)
        page->menuClick(id);
}

EMSCRIPTEN_KEEPALIVE void suslik_pictures_loaded()
{
    if (web::WebPage* page = web::running ? web::running->page() : nullptr)
        page->picturesLoaded();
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

// For tests and for looking at a running game from the browser's console.
EMSCRIPTEN_KEEPALIVE const char* suslik_probe(const char* name, const char* property)
{
    web::probed = web::running ? web::probe(*web::running, name, property) : std::string{};
    return web::probed.c_str();
}

} // extern "C"
