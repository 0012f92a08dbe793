// The browser's frames: a page with the web painter and three games on a
// virtual clock: 1 000 susliks and 10 000 trophies won by real shots, for the
// full repaint; 10 000 susliks spread by "&suslik+", for the frame after
// a Timer2 tick that the desktop's window is timed for too; and 10 000
// susliks with a bomb to strike them with, for the strike and its frame. bench/web/run.mjs
// opens it in headless Chromium and calls the functions below; the full
// repaint's floor issues the same canvas calls from a list worked out
// beforehand, with nothing of ours.

#include "bench/scenes.h"
#include "game/pictures.h"
#include "web/canvas.h"
#include "web/canvas_painter.h"
#include "web/web_page.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace {

// clang-format off
EM_JS(void, js_size_canvas, (int width, int height), { Module.suslikPage.setSize(width, height); });
EM_JS(void, js_record, (int kind, int key, int left, int top, int width, int height), {
    (Module.floorCalls = Module.floorCalls || []).push([kind, key, left, top, width, height]);
});
// clang-format on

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

// 10 000 susliks, every one of them moving at each Timer2 tick.
struct MovingScene {
    MovingScene() : game(11, web::canvas::textWidth), painter(game.form, game::pictureSet)
    {
        bench::addSusliks(game.form, 10'000);
        start = std::make_unique<bench::Positions>(game.form);
    }
    bench::HeadlessGame game;
    web::CanvasPainter painter;
    std::unique_ptr<bench::Positions> start;
    int ticks = 0;
};

std::unique_ptr<MovingScene> moving;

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
    painted = std::make_unique<PaintScene>();
    moving = std::make_unique<MovingScene>();
    striking = std::make_unique<StrikeScene>();
    js_size_canvas(painted->game.form.Width(), painted->game.form.Height());
    web::usePictures(game::pictureSet);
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

// A Timer2 tick of the moving scene; the field is put back before a
// suslik could reach the bottom.
EMSCRIPTEN_KEEPALIVE void bench_moving_tick()
{
    if (++moving->ticks % bench::safeTicks == 0)
        moving->start->restore(moving->game.form);
    moving->game.form.Timer2Timer();
}

// The frame the page paints for what the tick changed.
EMSCRIPTEN_KEEPALIVE void bench_moving_frame() { moving->painter.paintDirty(moving->game.form); }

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

// Lists, for the floor, the canvas calls a full repaint makes: what the
// painter draws (kind 0 picture, 1 shape, 2 label) with `cull`, or every
// visible control without. With `cull`, the scene is first painted until
// its still controls have settled in the painter's index, as they have
// after a few frames of the page and in all but the first repaints timed.
EMSCRIPTEN_KEEPALIVE int bench_record(int cull)
{
    const web::canvas::Size size = web::canvas::clientSize();
    const scene::Rect area{0, 0, size.width, size.height};
    std::vector<const scene::Control*> controls;
    if (cull) {
        for (int frame = 0; frame <= scene::ControlIndex::settleAfter; ++frame)
            painted->painter.paint(area);
        for (const scene::DrawList::Draw& draw : painted->painter.drawList({&area, 1}).draws)
            controls.push_back(draw.control);
    } else {
        for (const scene::Control* control : painted->game.form.drawOrder())
            if (control->Visible() && control->paintedRect().intersects(area))
                controls.push_back(control);
    }
    for (const scene::Control* control : controls) {
        const scene::Rect r = control->paintedRect();
        const int kind = control->kind() == scene::ControlKind::Image   ? 0
                         : control->kind() == scene::ControlKind::Shape ? 1
                                                                        : 2;
        const int key = kind == 0
                            ? static_cast<int>(static_cast<const scene::Image&>(*control).Picture().info() -
                                               game::pictureSet.data())
                            : 0;
        js_record(kind, key, r.left, r.top, r.width, r.height);
    }
    return static_cast<int>(controls.size());
}

} // extern "C"
