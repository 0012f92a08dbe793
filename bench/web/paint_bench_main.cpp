// The browser's frames: a page with the web painter and four games on a
// virtual clock: 1 000 susliks and 10 000 trophies won by real shots, for the
// full repaint; 10 000 and 100 000 susliks spread by "&suslik+", for the
// frame after a Timer2 tick that the desktop's window is timed for too; and
// 10 000 susliks with a bomb to strike them with, for the strike and its
// frame. bench/web/run.mjs opens it in headless Chromium and calls the
// functions below.

#include "bench/scenes.h"
#include "game/pictures.h"
#include "web/canvas.h"
#include "web/canvas_painter.h"
#include "web/web_page.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

EM_JS(void, js_size_canvas, (int width, int height), { Module.suslikPage.setSize(width, height); });

struct PaintScene {
    PaintScene() : game(11, web::canvas::textWidth), painter(game.form, game::pictureSet)
    {
        bench::addSusliks(game.form, 1000);
        bench::winTrophies(game, 10000);
        game.form.clearDirty();
    }
    bench::HeadlessGame game;
    web::CanvasPainter painter;
};

std::unique_ptr<PaintScene> painted;

// Susliks, every one of them moving at each Timer2 tick.
struct MovingScene {
    explicit MovingScene(int susliks) : game(11, web::canvas::textWidth), painter(game.form, game::pictureSet)
    {
        bench::addSusliks(game.form, susliks);
        start = std::make_unique<bench::Positions>(game.form);
    }
    bench::HeadlessGame game;
    web::CanvasPainter painter;
    std::unique_ptr<bench::Positions> start;
    int ticks = 0;
};

// 10 000 and 100 000 of them.
std::unique_ptr<MovingScene> moving[2];

// 10 000 susliks and a bomb won by 100 aimed kills: the strike kills them
// all, and its kills pay bombs for the next strikes.
struct StrikeScene {
    StrikeScene() : game(11, web::canvas::textWidth), painter(game.form, game::pictureSet)
    {
        bench::addSusliks(game.form, 10'000);
        bench::winTrophies(game, 100);
        painter.paintDirty(game.form);
    }
    bench::HeadlessGame game;
    web::CanvasPainter painter;
};

std::unique_ptr<StrikeScene> striking;

} // namespace

int main()
{
    // The pictures first: the strike's scene paints as it is made.
    web::usePictures(game::pictureSet);
    painted = std::make_unique<PaintScene>();
    moving[0] = std::make_unique<MovingScene>(10'000);
    moving[1] = std::make_unique<MovingScene>(100'000);
    js_size_canvas(painted->game.form.Width(), painted->game.form.Height());
    striking = std::make_unique<StrikeScene>();
    EM_ASM({ document.documentElement.dataset.painted = 'true'; });
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int bench_trophies() { return static_cast<int>(painted->game.form.Trophies().size()); }

EMSCRIPTEN_KEEPALIVE int bench_controls() { return static_cast<int>(painted->game.form.drawOrder().size()); }

// Paints the whole client area with the web painter.
EMSCRIPTEN_KEEPALIVE void bench_full_repaint()
{
    const web::canvas::Size size = web::canvas::clientSize();
    painted->painter.paint({0, 0, size.width, size.height});
}

// The same, every visible control drawn, none left out.
EMSCRIPTEN_KEEPALIVE void bench_full_repaint_every()
{
    const web::canvas::Size size = web::canvas::clientSize();
    painted->painter.paintEvery({0, 0, size.width, size.height});
}

// A Timer2 tick of moving scene `which` (0: 10 000 susliks, 1: 100 000);
// the field is put back before a suslik could reach the bottom.
EMSCRIPTEN_KEEPALIVE void bench_moving_tick(int which)
{
    MovingScene& scene = *moving[which];
    if (++scene.ticks % bench::safeTicks == 0)
        scene.start->restore(scene.game.form);
    scene.game.form.Timer2Timer();
}

// The frame the page paints for what the tick changed.
EMSCRIPTEN_KEEPALIVE void bench_moving_frame(int which)
{
    moving[which]->painter.paintDirty(moving[which]->game.form);
}

// The strike: the bomb is dropped, then its handler (the kills) runs; false
// if no bomb is left to drop.
EMSCRIPTEN_KEEPALIVE int bench_strike_drop()
{
    if (!striking->game.form.Nuclearbomb1->Enabled())
        return 0;
    striking->game.form.Nuclearbomb1->Click();
    return 1;
}
EMSCRIPTEN_KEEPALIVE void bench_strike() { striking->game.form.Timer1Timer(); }

// The frame the page paints after it.
EMSCRIPTEN_KEEPALIVE void bench_strike_frame() { striking->painter.paintDirty(striking->game.form); }

// A caption's width as the game measures it on the page (tests).
EMSCRIPTEN_KEEPALIVE int bench_text_width(const char* caption) { return web::canvas::textWidth(caption); }

// The controls a full repaint draws with `cull`, or every visible one
// without. With `cull`, the scene is first painted until its still
// controls have settled in the painter's index, as they have after a few
// frames of the page and in all but the first repaints timed.
EMSCRIPTEN_KEEPALIVE int bench_record(int cull)
{
    const web::canvas::Size size = web::canvas::clientSize();
    const scene::Rect area{0, 0, size.width, size.height};
    if (!cull) {
        const std::vector<scene::Control*>& order = painted->game.form.drawOrder();
        return static_cast<int>(std::count_if(order.begin(), order.end(), [&](const scene::Control* control) {
            return control->Visible() && control->paintedRect().intersects(area);
        }));
    }
    for (int frame = 0; frame <= scene::ControlIndex::settleAfter; ++frame)
        painted->painter.paint(area);
    return static_cast<int>(painted->painter.drawList({&area, 1}).draws.size());
}

} // extern "C"
