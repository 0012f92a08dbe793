// Timer2Timer per suslik with 10 000 susliks, as a plain program: built
// natively and with emscripten, so that bench/web/run.mjs can set the
// WebAssembly build (under Node) against the native one in the same run.
// Prints nanoseconds per suslik: the best of several rounds.

#include "bench/scenes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int suslikCount = 10'000;
// Ticks between two resets of the field, so that no suslik reaches the
// bottom and ends the game.
constexpr int ticksPerReset = 100;
constexpr int rounds = 7;

// Counts change notices as a window would.
struct Watcher final : scene::FormObserver {
    int notices = 0;
    void sceneDirty() override { ++notices; }
};

} // namespace

int main()
{
    bench::HeadlessGame game;
    bench::addSusliks(game.form, suslikCount);
    Watcher watcher;
    game.form.setObserver(&watcher);
    std::vector<int> tops, holes;
    for (std::size_t i = 0; i < game.form.Susliks().size(); ++i) {
        tops.push_back(game.form.Susliks()[i]->Top());
        holes.push_back(game.form.Holes()[i]->Top());
    }
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        std::chrono::nanoseconds spent{0};
        for (int reset = 0; reset < 5; ++reset) {
            const auto start = Clock::now();
            for (int tick = 0; tick < ticksPerReset; ++tick) {
                game.form.Timer2Timer();
                game.form.clearDirty(); // as the window's flush does
            }
            spent += Clock::now() - start;
            for (std::size_t i = 0; i < tops.size(); ++i) {
                game.form.Susliks()[i]->setTop(tops[i]);
                game.form.Holes()[i]->setTop(holes[i]);
            }
            game.form.clearDirty();
        }
        best = std::min(best, double(spent.count()) / (5.0 * ticksPerReset * suslikCount));
    }
    game.form.setObserver(nullptr);
    if (game.form.Timer3->Enabled()) {
        std::fputs("a suslik reached the bottom\n", stderr);
        return 1;
    }
    std::printf("%.3f\n", best);
}
