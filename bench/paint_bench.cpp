// Painting the client area with the window's own code into an image,
// against writing the client surface once (a memcpy of its pixels): a full
// repaint at 1 000, 10 000 and 100 000 trophies, and the frame after a real
// Timer2 tick at 1 000, 10 000 and 100 000 susliks (against the write and a
// read of every suslik's place).

#include "bench/paint_bench.h"

#include "desktop/scene_painter.h"
#include "game/pictures.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace bench {
namespace {

// Every scene built so far, by its sizes.
std::map<std::pair<int, std::size_t>, std::unique_ptr<PaintScene>> builtScenes;

} // namespace

PaintScene::PaintScene(int susliks, std::size_t trophies)
    : pictures(::game::pictureSet), game(std::make_unique<HeadlessGame>(11, desktop::CaptionWidth()))
{
    addSusliks(game->form, susliks);
    winTrophies(*game, trophies);
    size = desktop::nominalClientSize(game->form);
    game->form.clearDirty();
}

SurfaceWrite::SurfaceWrite(QSize client, const game::TForm1* moving)
    : from_(client, QImage::Format_RGB32), to_(client, QImage::Format_RGB32)
{
    from_.fill(Qt::white);
    if (moving)
        for (const scene::Image* suslik : moving->Susliks()) {
            lefts_.push_back(suslik->Left());
            tops_.push_back(suslik->Top());
        }
}

void SurfaceWrite::operator()()
{
    std::memcpy(to_.bits(), from_.constBits(), std::size_t(from_.sizeInBytes()));
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < lefts_.size(); ++i)
        sum += lefts_[i] + tops_[i];
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(to_.constBits());
    benchmark::ClobberMemory();
}

PaintScene& PaintScene::get(int susliks, std::size_t trophies)
{
    auto& scene = builtScenes[{susliks, trophies}];
    if (!scene)
        scene = std::make_unique<PaintScene>(susliks, trophies);
    return *scene;
}

} // namespace bench

namespace {

using bench::PaintScene;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// As the window paints: with one painter kept from paint to paint.
void paint(QImage& target, desktop::ScenePainter& painter, const PaintScene& scene, const QRegion& region)
{
    QPainter onto(&target);
    painter.paint(onto, scene.game->form, scene.pictures, region);
}

void paintWhole(QImage& target, desktop::ScenePainter& painter, const PaintScene& scene)
{
    paint(target, painter, scene, QRect(QPoint(0, 0), scene.size));
}

// The floor: one write of every pixel of the client surface.
void WriteSurface_floor(benchmark::State& state)
{
    bench::SurfaceWrite write(PaintScene::get(1'000, 1'000).size);
    for (auto _ : state)
        write();
    state.counters["bytes"] = write.bytes();
}
BENCHMARK(WriteSurface_floor)->Unit(benchmark::kMicrosecond);

// 1 000 susliks and `range(0)` trophies, the whole client area.
void FullRepaint_trophies(benchmark::State& state)
{
    PaintScene& scene = PaintScene::get(1'000, std::size_t(state.range(0)));
    QImage target(scene.size, QImage::Format_RGB32);
    desktop::ScenePainter painter;
    for (auto _ : state) {
        paintWhole(target, painter, scene);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["items"] = double(scene.game->form.Trophies().size());
    state.counters["controls"] = double(scene.game->form.drawOrder().size());
}
BENCHMARK(FullRepaint_trophies)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// `range(0)` susliks over 10 000 trophies: a real Timer2 tick (not timed),
// then the paint the window does for it, on the region it hands to Qt for
// the scene's dirty region (timed), into an image of `scale` pixels a
// layout pixel.
void tickFrames(benchmark::State& state, int scale)
{
    PaintScene& scene = PaintScene::get(int(state.range(0)), 10'000);
    game::TForm1& form = scene.game->form;
    const bench::Positions start(form);
    const QRect client(QPoint(0, 0), scene.size);
    QImage target(scene.size * scale, QImage::Format_RGB32);
    target.setDevicePixelRatio(scale);
    desktop::ScenePainter painter;
    paintWhole(target, painter, scene);
    form.clearDirty();
    int ticks = 0;
    double rects = 0;
    for (auto _ : state) {
        form.Timer2Timer();
        const QRegion region = desktop::repaintRegion(form.dirty(), client);
        rects += double(region.rectCount());
        const Clock::time_point begin = Clock::now();
        paint(target, painter, scene, region);
        state.SetIterationTime(secondsSince(begin));
        form.clearDirty();
        if (++ticks % bench::safeTicks == 0) {
            start.restore(form);
            paintWhole(target, painter, scene);
            form.clearDirty();
        }
    }
    start.restore(form);
    form.clearDirty();
    if (form.Timer3->Enabled())
        state.SkipWithError("a suslik reached the bottom");
    state.counters["items"] = double(state.range(0));
    state.counters["rects"] = benchmark::Counter(rects, benchmark::Counter::kAvgIterations);
}
// 1 000, 10 000 and 100 000 susliks, timed by hand.
void tickFrameRuns(benchmark::internal::Benchmark* runs)
{
    runs->Arg(1'000)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
void TickFrame_susliks(benchmark::State& state) { tickFrames(state, 1); }
BENCHMARK(TickFrame_susliks)->Apply(tickFrameRuns);
// The same on a screen at 200 %.
void TickFrame_scale2(benchmark::State& state) { tickFrames(state, 2); }
BENCHMARK(TickFrame_scale2)->Apply(tickFrameRuns);

// The least that frame needs: one write of every pixel of the client
// surface, and a read of every suslik's place, from plain arrays.
void tickFloor(benchmark::State& state, int scale)
{
    const PaintScene& scene = PaintScene::get(int(state.range(0)), 10'000);
    bench::SurfaceWrite write(scene.size * scale, &scene.game->form);
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        write();
        state.SetIterationTime(secondsSince(begin));
    }
}
void TickFrame_floor(benchmark::State& state) { tickFloor(state, 1); }
BENCHMARK(TickFrame_floor)->Apply(tickFrameRuns);
void TickFrame_scale2_floor(benchmark::State& state) { tickFloor(state, 2); }
BENCHMARK(TickFrame_scale2_floor)->Apply(tickFrameRuns);

} // namespace
