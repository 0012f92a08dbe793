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
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

} // namespace scene
