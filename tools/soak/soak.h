#pragma once

#include <cstdint>
#include <string>

namespace soak {

// A seeded random walk over every command and key of the game, timer ticks
// and jumps of the virtual clock, checking the game's invariants after every
// event. A game ends by exit (then a new one starts) or some time after its
// finale.
struct Options {
    std::uint64_t events = 10'000;
    std::uint64_t seed = 1;
    // Susliks added beyond this many are refused, so that a long walk stays
    // quick; the rules do not care.
    int maxSusliks = 64;
};

struct Report {
    std::uint64_t events = 0; // events carried out
    std::uint64_t games = 0;
    std::uint64_t shots = 0; // shots that ended
    std::uint64_t kills = 0;
    std::uint64_t gameOvers = 0;
    std::uint64_t ticks = 0; // timer ticks delivered
    // Empty while every invariant held; else what broke, and where.
    std::string failure;
    // The game that broke, as a script for build/suslik-script that replays
    // it up to the event that broke an invariant; empty while all held.
    std::string script;
};

Report run(const Options& options);

} // namespace soak
