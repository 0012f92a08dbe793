// A short soak: seeded random walks over every command, key, tick and move
// of the clock, with the game's invariants checked after every event.

#include "tools/soak/soak.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t seeds[] = {1, 2, 3, 42, 1234, 99991};

TEST(Soak, EveryInvariantHoldsAfterEveryEventOfSeveralWalks)
{
    soak::Report total;
    for (const std::uint64_t seed : seeds) {
        const soak::Report report = soak::run({.events = 10'000, .seed = seed});
        EXPECT_EQ(report.failure, "") << "replay:\n" << report.script;
        EXPECT_EQ(report.events, 10'000u);
        total.shots += report.shots;
        total.kills += report.kills;
        total.gameOvers += report.gameOvers;
        total.games += report.games;
    }
    // A walk that never got anywhere would prove little.
    EXPECT_GT(total.shots, 1000u);
    EXPECT_GT(total.kills, 10u);
    EXPECT_GT(total.gameOvers, 0u);
    EXPECT_GT(total.games, std::size(seeds));
}

TEST(Soak, TheSameSeedWalksTheSameWay)
{
    const soak::Report first = soak::run({.events = 3'000, .seed = 7});
    const soak::Report second = soak::run({.events = 3'000, .seed = 7});
    EXPECT_EQ(first.ticks, second.ticks);
    EXPECT_EQ(first.kills, second.kills);
    EXPECT_EQ(first.shots, second.shots);
    EXPECT_NE(first.ticks, soak::run({.events = 3'000, .seed = 8}).ticks);
}

} // namespace
