#include "scene/random.h"

#include <stdexcept>
#include <utility>

namespace scene {
namespace {

constexpr std::uint64_t golden = 0x9E3779B97F4A7C15;

// SplitMix64's output function: a bijection that spreads every input bit
// over the whole word.
constexpr std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

} // namespace

ClockRandom::ClockRandom(Clock clock, std::uint64_t seed) : clock_(std::move(clock)), seed_(seed)
{
    this->seed(seed);
}

void ClockRandom::seed(std::uint64_t value)
{
    seed_ = value;
    reseeds_ = 0;
    state_ = mix(value);
}

void ClockRandom::reseed()
{
    const auto now = static_cast<std::uint64_t>(clock_());
    ++reseeds_;
    // Seed, time and count each pass through the mix, so that no two of
    // them cancel out.
    state_ = mix(mix(seed_ + golden) ^ mix(now + 2 * golden) ^ (reseeds_ * golden));
}

std::uint32_t ClockRandom::nextWord()
{
    state_ += golden;
    return static_cast<std::uint32_t>(mix(state_) >> 32);
}

int ClockRandom::below(int n)
{
    if (n <= 0)
        throw std::invalid_argument("random bound must be positive");
    return static_cast<int>(uniformBelow(static_cast<std::uint32_t>(n), [this] { return nextWord(); }));
}

} // namespace scene
