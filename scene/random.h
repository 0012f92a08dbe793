#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace scene {

// The game's source of random integers.
class Random {
public:
    virtual ~Random() = default;
    // Reseeds from the clock; done before each group of draws.
    virtual void reseed() = 0;
    // A uniformly drawn integer from 0 to n - 1; n must be positive.
    virtual int below(int n) = 0;
};

// A Mersenne Twister reseeded from a clock. Each reseed also mixes in a
// running count, so two reseeds within the same millisecond still give
// different draws.
class ClockRandom final : public Random {
public:
    using Clock = std::function<std::int64_t()>;

    explicit ClockRandom(Clock clock, std::uint64_t seed = 1);

    void seed(std::uint64_t value);
    void reseed() override;
    int below(int n) override;

private:
    Clock clock_;
    std::uint64_t seed_;
    std::uint64_t reseeds_ = 0;
    std::mt19937 engine_;
};

} // namespace scene
