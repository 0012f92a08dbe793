#include "scene/random.h"

#include <stdexcept>
#include <utility>

namespace scene {

ClockRandom::ClockRandom(Clock clock, std::uint64_t seed) : clock_(std::move(clock)), seed_(seed)
{
    this->seed(seed);
}

void ClockRandom::seed(std::uint64_t value)
{
    seed_ = value;
    reseeds_ = 0;
    std::seed_seq sequence{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    engine_.seed(sequence);
}

void ClockRandom::reseed()
{
    const auto now = static_cast<std::uint64_t>(clock_());
    ++reseeds_;
    std::seed_seq sequence{static_cast<std::uint32_t>(seed_), static_cast<std::uint32_t>(seed_ >> 32),
                           static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32),
                           static_cast<std::uint32_t>(reseeds_)};
    engine_.seed(sequence);
}

int ClockRandom::below(int n)
{
    if (n <= 0)
        throw std::invalid_argument("random bound must be positive");
    // Lemire's multiply-and-shift with rejection, written out rather than
    // left to std::uniform_int_distribution, whose algorithm each standard
    // library picks for itself: the same seed then gives the same game in
    // every build, the browser's too. (It is the algorithm GCC 12's
    // libstdc++ uses for this engine, so native runs draw as they did.)
    const auto range = static_cast<std::uint32_t>(n);
    std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(engine_())} * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
        while (low < threshold) {
            product = std::uint64_t{static_cast<std::uint32_t>(engine_())} * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(product >> 32);
}

} // namespace scene
