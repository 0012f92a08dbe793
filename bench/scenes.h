#pragma once

// Games in the states the benchmarks measure, reached through the rules:
// susliks added with "&suslik+", trophies won by real shots.

#include "game/suslik.h"
#include "scene/virtual_clock.h"

#include <charconv>
#include <functional>
#include <random>
#include <string_view>

namespace bench {

// The game's random source with a steady hand: shots never drift; every
// other draw (where susliks come out) is uniform, from a fixed seed.
class SteadyHandRandom final : public scene::Random {
public:
    explicit SteadyHandRandom(std::uint64_t seed) : engine_(seed) {}
    void reseed() override {}
    int below(int n) override { return n == 33 ? 16 : std::uniform_int_distribution<int>(0, n - 1)(engine_); }

private:
    std::mt19937_64 engine_;
};

// A game on a virtual clock; its timers tick only when a benchmark says so.
struct HeadlessGame {
    explicit HeadlessGame(std::function<int(std::string_view)> textWidth = {}, std::uint64_t seed = 11)
        : random(seed), platform{clock, random, std::move(textWidth), [] {}}
    {
    }

    scene::VirtualClock clock;
    SteadyHandRandom random;
    scene::Platform platform;
    game::TForm1 form{platform};
};

inline int countOf(const scene::Label& label)
{
    int value = 0;
    std::from_chars(label.Caption().data(), label.Caption().data() + label.Caption().size(), value);
    return value;
}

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
// the rest. Every kill is the game's own.
inline void winTrophies(game::TForm1& form, std::size_t count)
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
            form.shoot2->Click();
        }
        finishShot(form);
    }
}

} // namespace bench
