#pragma once

// Games in the states the benchmarks measure, reached through the rules:
// susliks added with "&suslik+" at the places the game's own random source
// picks (reseeded from the clock as in play), trophies won by real shots.

#include "game/headless_game.h"

#include <functional>
#include <vector>

namespace bench {

// A game on a virtual clock; its timers tick only when a benchmark says so.
using game::HeadlessGame;

// The sizes every per-item figure is measured at.
inline constexpr int sizes[] = {1'000, 10'000, 100'000};

inline void addSusliks(game::TForm1& form, int count)
{
    for (int i = 0; i < count; ++i)
        form.suslik1->Click();
}

// Flies the shot under way to its end, tick by tick.
inline void finishShot(game::TForm1& form)
{
    while (form.Timer1->Enabled())
        form.Timer1Timer();
}

// Sets the power and moves the gunner so that a slingshot stone, which
// lands 4·p·(p + 1) pixels above the gunner, comes down on this suslik.
// False if no power lands on its row.
inline bool aimAt(game::TForm1& form, const scene::Image& suslik)
{
    int power = 0;
    for (int p = 1; p <= 40 && power == 0; ++p) {
        const int landing = 464 - 4 * p * (p + 1);
        if (suslik.Top() - 8 <= landing && landing <= suslik.Top() + 24)
            power = p;
    }
    if (power == 0)
        return false;
    while (form.Power() < power)
        form.power1->Click();
    while (form.Power() > power)
        form.power2->Click();
    // The stone starts 24 pixels right of the gunner's corner.
    while (form.Image1->Left() + 24 < suslik.Left() - 8)
        form.right1->Click();
    while (form.Image1->Left() + 24 > suslik.Left() + 24)
        form.left1->Click();
    return true;
}

// Shoots into a field full of susliks until there are at least `count`
// trophies: aimed slingshot shots until a nuclear bomb is earned, a bomb
// whenever there is one and it does not overshoot, aimed shots again for
// the rest. `beforeShot` runs before each stone is shot. Every kill is the
// game's own; a stone that drifts past its suslik just misses.
inline void winTrophies(
    game::TForm1& form, std::size_t count, const std::function<void()>& beforeShot = [] {})
{
    const auto susliks = std::size_t(form.SuslikCount());
    std::size_t next = 0;
    while (form.Trophies().size() < count) {
        if (form.Nuclearbomb1->Enabled() && form.Trophies().size() + susliks <= count) {
            form.Nuclearbomb1->Click();
        } else {
            while (!aimAt(form, *form.Susliks()[next % susliks]))
                ++next;
            ++next;
            form.slingshot1->Click();
            beforeShot();
            form.shoot2->Click();
        }
        finishShot(form);
    }
}

// The same, with a steady hand: no stone drifts.
inline void winTrophies(HeadlessGame& headless, std::size_t count)
{
    winTrophies(headless.form, count, [&] { headless.random.queue(16); });
}

// Where the susliks and their holes stand, to put them back there (so that
// a long run of ticks ends no game).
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
    }
};

// Ticks that a field of susliks placed by "&suslik+" survives for sure: a
// suslik placed lowest, at Top 431, reaches the bottom after 146.
inline constexpr int safeTicks = 140;

} // namespace bench
