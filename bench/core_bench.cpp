// The rules' inner loops per suslik, against plain loops over int arrays
// doing the same arithmetic.

#include "bench/scenes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int suslikCount = 10'000;
// Ticks between two resets of the field, so that no suslik reaches the
// bottom and ends the game.
constexpr int ticksPerReset = 100;

// Counts change notices as a window would, and takes the dirty region as
// a window's flush does.
struct Watcher final : scene::FormObserver {
    int notices = 0;
    void sceneDirty() override { ++notices; }
};

struct Positions {
    std::vector<int> suslikTops, holeTops;

    explicit Positions(const game::TForm1& form)
    {
        for (std::size_t i = 0; i < form.Susliks().size(); ++i) {
            suslikTops.push_back(form.Susliks()[i]->Top());
            holeTops.push_back(form.Holes()[i]->Top());
        }
    }

    void restore(game::TForm1& form) const
    {
        for (std::size_t i = 0; i < suslikTops.size(); ++i) {
            form.Susliks()[i]->setTop(suslikTops[i]);
            form.Holes()[i]->setTop(holeTops[i]);
        }
        form.clearDirty();
    }
};

void Timer2Timer_rules(benchmark::State& state)
{
    bench::HeadlessGame game;
    bench::addSusliks(game.form, suslikCount);
    Watcher watcher;
    game.form.setObserver(&watcher);
    const Positions start(game.form);
    int ticks = 0;
    for (auto _ : state) {
        game.form.Timer2Timer();
        game.form.clearDirty(); // as the window's flush does
        if (++ticks % ticksPerReset == 0) {
            state.PauseTiming();
            start.restore(game.form);
            state.ResumeTiming();
        }
    }
    game.form.setObserver(nullptr);
    if (game.form.Timer3->Enabled())
        state.SkipWithError("a suslik reached the bottom");
    state.counters["notices"] = benchmark::Counter(watcher.notices, benchmark::Counter::kAvgIterations);
}
BENCHMARK(Timer2Timer_rules)->Unit(benchmark::kMicrosecond);

void Timer2Timer_floor(benchmark::State& state)
{
    bench::HeadlessGame game;
    bench::addSusliks(game.form, suslikCount);
    const Positions start(game.form);
    std::vector<int> tops = start.suslikTops, holes = start.holeTops;
    int ticks = 0;
    int overs = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < tops.size(); ++i) {
            const int d = holes[i] - tops[i];
            if (0 <= d && d < 32)
                --tops[i];
            else
                ++tops[i];
            if (holes[i] - tops[i] == 32)
                holes[i] = 0;
            if (tops[i] == 513)
                ++overs;
        }
        benchmark::DoNotOptimize(tops.data());
        benchmark::DoNotOptimize(holes.data());
        if (++ticks % ticksPerReset == 0) {
            state.PauseTiming();
            tops = start.suslikTops;
            holes = start.holeTops;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(overs);
}
BENCHMARK(Timer2Timer_floor)->Unit(benchmark::kMicrosecond);

// An Electrogun bolt in flight scans every suslik on every 10 ms tick. The
// gunner stands off the field, so that the bolt hits nothing and the field
// stays as it is.
void FlightScan_rules(benchmark::State& state)
{
    bench::HeadlessGame game;
    bench::addSusliks(game.form, suslikCount);
    for (int i = 0; i < 100; ++i)
        game.form.left1->Click();
    game.form.Electrogun1->Click();
    game.form.shoot2->Click();
    int ticks = 0;
    for (auto _ : state) {
        game.form.Timer1Timer();
        if (++ticks % 50 == 0) {
            state.PauseTiming();
            game.form.Image3->setTop(464); // back to the start of its flight
            state.ResumeTiming();
        }
    }
    if (game.form.KillCount() != 0 || !game.form.Timer1->Enabled())
        state.SkipWithError("the bolt hit something or ended");
}
BENCHMARK(FlightScan_rules)->Unit(benchmark::kMicrosecond);

void FlightScan_floor(benchmark::State& state)
{
    bench::HeadlessGame game;
    bench::addSusliks(game.form, suslikCount);
    std::vector<int> tops, lefts;
    for (const scene::Image* suslik : game.form.Susliks()) {
        tops.push_back(suslik->Top());
        lefts.push_back(suslik->Left());
    }
    int top = 464;
    const int left = 232 - 800 + 24;
    const int radius = 0;
    int hits = 0;
    int ticks = 0;
    for (auto _ : state) {
        top -= 8;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            const std::int64_t t = tops[i], l = lefts[i];
            if (t - 8 - radius <= top && top <= t + 24 + radius && l - 8 - radius <= left &&
                left <= l + 24 + radius)
                ++hits;
        }
        benchmark::DoNotOptimize(hits);
        if (++ticks % 50 == 0)
            top = 464;
    }
}
BENCHMARK(FlightScan_floor)->Unit(benchmark::kMicrosecond);

} // namespace
