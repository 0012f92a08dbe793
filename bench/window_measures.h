#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// A figure measured outside Google Benchmark's loops: in the real window,
// across processes, or of memory.
struct Measure {
    std::string figure;
    std::string value;
    std::string floor;
    std::string ratio;
    std::string goal;
    bool met;
};

// Trophies a field holds in play, at most, beyond one for each suslik: a
// kill leaves a trophy and sends its suslik to a new hole, and the game is
// over long before a field of N susliks has won much more than N + 170.
inline constexpr std::size_t reachableTrophiesBeyondSusliks = 170;

// "play" for a field that play can reach, "stress" for one it cannot.
std::string sceneKind(std::size_t susliks, std::size_t trophies);

std::vector<Measure> measureMemory();
std::vector<Measure> measureStartup();
std::vector<Measure> measureWindow();

} // namespace bench
