// The rules' loops per suslik, at 1 000, 10 000 and 100 000 susliks,
// against floors that do the same arithmetic on plain arrays.

#include "bench/scenes.h"
#include "desktop/scene_painter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using bench::HeadlessGame;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Counts change notices as a window would.
struct Watcher final : scene::FormObserver {
    int notices = 0;
    void sceneDirty() override { ++notices; }
};

void perSuslik(benchmark::State& state) { state.counters["items"] = double(state.range(0)); }

// ---- Timer2: every suslik climbs or walks one pixel --------------------

void Timer2Timer_rules(benchmark::State& state)
{
    HeadlessGame game;
    bench::addSusliks(game.form, int(state.range(0)));
    Watcher watcher;
    game.form.setObserver(&watcher);
    const bench::Positions start(game.form);
    game.form.clearDirty();
    int ticks = 0;
    for (auto _ : state) {
        game.form.Timer2Timer();
        game.form.clearDirty(); // as the window's flush does
        if (++ticks % bench::safeTicks == 0) {
            state.PauseTiming();
            start.restore(game.form);
            game.form.clearDirty();
            state.ResumeTiming();
        }
    }
    game.form.setObserver(nullptr);
    if (game.form.Timer3->Enabled())
        state.SkipWithError("a suslik reached the bottom");
    perSuslik(state);
}
BENCHMARK(Timer2Timer_rules)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The climb, the walk and the hole test on int arrays, and the bounding box
// of what moved (old and new places of each suslik and each moved hole):
// the least a repaint needs to know.
void Timer2Timer_floor(benchmark::State& state)
{
    HeadlessGame game;
    bench::addSusliks(game.form, int(state.range(0)));
    const bench::Positions start(game.form);
    std::vector<int> tops = start.suslikTops, holes = start.holeTops, lefts;
    for (const scene::Image* suslik : game.form.Susliks())
        lefts.push_back(suslik->Left());
    int ticks = 0;
    int overs = 0;
    for (auto _ : state) {
        int left = std::numeric_limits<int>::max(), top = left, right = std::numeric_limits<int>::min(),
            bottom = right;
        const auto add = [&](int l, int t, int r, int b) {
            left = std::min(left, l);
            top = std::min(top, t);
            right = std::max(right, r);
            bottom = std::max(bottom, b);
        };
        for (std::size_t i = 0; i < tops.size(); ++i) {
            const int before = tops[i];
            const int d = holes[i] - tops[i];
            if (0 <= d && d < 32)
                --tops[i];
            else
                ++tops[i];
            add(lefts[i], std::min(before, tops[i]), lefts[i] + 32, std::max(before, tops[i]) + 32);
            if (holes[i] - tops[i] == 32) {
                add(lefts[i], std::min(holes[i], 0), lefts[i] + 33, std::max(holes[i], 0) + 33);
                holes[i] = 0;
            }
            if (tops[i] == 513)
                ++overs;
        }
        benchmark::DoNotOptimize(tops.data());
        benchmark::DoNotOptimize(holes.data());
        benchmark::DoNotOptimize(left + top + right + bottom);
        if (++ticks % bench::safeTicks == 0) {
            state.PauseTiming();
            tops = start.suslikTops;
            holes = start.holeTops;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(overs);
    perSuslik(state);
}
BENCHMARK(Timer2Timer_floor)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// ---- Flight scans: the tick of a shot in which every suslik is tested --

enum class Path { Slingshot, Rocket, Electrogun };

// The gunner stands off the field, so that the shots hit nothing and the
// field stays as it is; only the scanning tick is timed (the shot before
// it is not). Rockets and bolts are restocked by writing their counters.
void scanRules(benchmark::State& state, Path path)
{
    HeadlessGame game;
    game::TForm1& form = game.form;
    bench::addSusliks(form, int(state.range(0)));
    for (int i = 0; i < 100; ++i)
        form.left1->Click();
    switch (path) {
    case Path::Slingshot: form.slingshot1->Click(); break;
    case Path::Rocket:
        form.rocketlauncher1->Click();
        form.Label9->setCaption("1000000000");
        break;
    case Path::Electrogun:
        form.Electrogun1->Click();
        form.Label11->setCaption("1000000000");
        break;
    }
    for (auto _ : state) {
        if (!form.Timer1->Enabled())
            form.shoot2->Click();
        const Clock::time_point start = Clock::now();
        form.Timer1Timer();
        state.SetIterationTime(secondsSince(start));
        form.clearDirty();
    }
    if (form.KillCount() != 0)
        state.SkipWithError("the shot hit something");
    perSuslik(state);
}

// The hit test on int arrays, with the shot's radius, and the end-of-shot
// test once.
void scanFloor(benchmark::State& state, Path path)
{
    HeadlessGame game;
    bench::addSusliks(game.form, int(state.range(0)));
    std::vector<int> tops, lefts;
    for (const scene::Image* suslik : game.form.Susliks()) {
        tops.push_back(suslik->Top());
        lefts.push_back(suslik->Left());
    }
    const int radius = path == Path::Rocket ? 50 : 0;
    const std::int64_t left = 232 - 800 + 24;
    std::int64_t top = 464;
    int hits = 0, ends = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        top = path == Path::Electrogun ? (top < 0 ? 456 : top - 8) : 456;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            const std::int64_t t = tops[i], l = lefts[i];
            if (t - 8 - radius <= top && top <= t + 24 + radius && l - 8 - radius <= left &&
                left <= l + 24 + radius)
                ++hits;
        }
        if (path != Path::Electrogun || top < 0)
            ++ends;
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(ends);
        state.SetIterationTime(secondsSince(start));
    }
    perSuslik(state);
}

void FlightScan_slingshot_rules(benchmark::State& state) { scanRules(state, Path::Slingshot); }
void FlightScan_slingshot_floor(benchmark::State& state) { scanFloor(state, Path::Slingshot); }
void FlightScan_rocket_rules(benchmark::State& state) { scanRules(state, Path::Rocket); }
void FlightScan_rocket_floor(benchmark::State& state) { scanFloor(state, Path::Rocket); }
void FlightScan_electrogun_rules(benchmark::State& state) { scanRules(state, Path::Electrogun); }
void FlightScan_electrogun_floor(benchmark::State& state) { scanFloor(state, Path::Electrogun); }
#define SUSLIK_SIZES ->Arg(1'000)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMicrosecond)
BENCHMARK(FlightScan_slingshot_rules) SUSLIK_SIZES;
BENCHMARK(FlightScan_slingshot_floor) SUSLIK_SIZES;
BENCHMARK(FlightScan_rocket_rules) SUSLIK_SIZES;
BENCHMARK(FlightScan_rocket_floor) SUSLIK_SIZES;
BENCHMARK(FlightScan_electrogun_rules) SUSLIK_SIZES;
BENCHMARK(FlightScan_electrogun_floor) SUSLIK_SIZES;

// ---- The bomb's scan: the nuclear strike kills every suslik ------------

// A bomb won by 100 aimed kills, then strikes; each strike's kills pay 1 %
// of them back in bombs. Captions are measured in the window's font.
void NuclearStrike_rules(benchmark::State& state)
{
    HeadlessGame game(1, desktop::CaptionWidth());
    game::TForm1& form = game.form;
    bench::addSusliks(form, int(state.range(0)));
    bench::winTrophies(game, 100);
    for (auto _ : state) {
        if (!form.Nuclearbomb1->Enabled()) {
            state.SkipWithError("no bomb to strike with");
            break;
        }
        form.Nuclearbomb1->Click();
        const Clock::time_point start = Clock::now();
        form.Timer1Timer();
        state.SetIterationTime(secondsSince(start));
        form.clearDirty();
    }
    perSuslik(state);
}

// The same kills on plain data: the hit test; a trophy record appended;
// the kill counted and written as text; the rewards tested and the paid
// ones written; a reseed and two bounded draws for the new place; the
// speed-up.
void NuclearStrike_floor(benchmark::State& state)
{
    HeadlessGame game;
    bench::addSusliks(game.form, int(state.range(0)));
    std::vector<int> tops, lefts, holeTops, holeLefts;
    for (const scene::Image* suslik : game.form.Susliks()) {
        tops.push_back(suslik->Top());
        lefts.push_back(suslik->Left());
    }
    holeTops = tops;
    holeLefts = lefts;
    struct Trophy {
        int top, left, picture;
    };
    std::vector<Trophy> trophies;
    std::string kills, reward;
    int killCount = 0;
    unsigned interval = 5000;
    std::uint64_t now = 0, state64 = 1;
    const auto draw = [&](std::uint32_t n) {
        state64 += 0x9E3779B97F4A7C15;
        std::uint64_t z = state64;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return int(((z ^ (z >> 31)) >> 32) * n >> 32);
    };
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (std::size_t i = 0; i < tops.size(); ++i) {
            const std::int64_t t = tops[i], l = lefts[i];
            if (!(t - 508 <= 32 && 32 <= t + 524 && l - 508 <= 0 && 0 <= l + 524))
                continue;
            ++killCount;
            trophies.push_back({tops[i], lefts[i], 7});
            kills = std::to_string(killCount);
            for (const int divisor : {2, 5, 10, 20, 20, 100})
                if (killCount % divisor == 0)
                    reward = std::to_string(killCount / divisor);
            state64 = (now++ ^ state64) * 0xBF58476D1CE4E5B9;
            tops[i] = draw(400) + 32;
            lefts[i] = draw(480);
            holeTops[i] = tops[i];
            holeLefts[i] = lefts[i];
            if (interval > 1)
                interval = interval * 95 / 100;
        }
        benchmark::DoNotOptimize(trophies.data());
        benchmark::DoNotOptimize(kills.data());
        benchmark::DoNotOptimize(reward.data());
        state.SetIterationTime(secondsSince(start));
    }
    perSuslik(state);
}
// A strike at each size, timed by hand, five times.
void strikeRuns(benchmark::internal::Benchmark* runs)
{
    runs->Arg(1'000)->Arg(10'000)->Arg(100'000)->Iterations(5)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}
BENCHMARK(NuclearStrike_rules)->Apply(strikeRuns);
BENCHMARK(NuclearStrike_floor)->Apply(strikeRuns);

// ---- The random source -------------------------------------------------

void Reseed(benchmark::State& state)
{
    scene::VirtualClock clock;
    scene::ClockRandom random{[&] { return clock.nowMs(); }, 3};
    for (auto _ : state) {
        random.reseed();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(random.below(400));
}
BENCHMARK(Reseed)->Unit(benchmark::kNanosecond);

} // namespace
