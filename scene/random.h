#pragma once

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>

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

// An integer from 0 to n - 1, each exactly as likely, made from uniformly
// drawn words: the high half of word × n, with the few words that would
// favour some results drawn again (Lemire's method). `next` returns a
// uniform word; it is called once, or more in fewer than n of 2^bits cases.
template <std::unsigned_integral Word, class Next>
requires(std::numeric_limits<Word>::digits <= 32) Word uniformBelow(Word n, Next&& next)
{
    constexpr int bits = std::numeric_limits<Word>::digits;
    std::uint64_t product = std::uint64_t{next()} * n;
    Word low = static_cast<Word>(product);
    if (low < n) {
        // 2^bits mod n: how many words, of the lowest, to draw again.
        const Word threshold = static_cast<Word>(static_cast<Word>(Word(0) - n) % n);
        while (low < threshold) {
            product = std::uint64_t{next()} * n;
            low = static_cast<Word>(product);
        }
    }
    return static_cast<Word>(product >> bits);
}

// A SplitMix64 generator reseeded from a clock: its whole state is one
// word, so a reseed is a few multiplications. Each reseed also mixes in a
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
    std::uint32_t nextWord();

    Clock clock_;
    std::uint64_t seed_;
    std::uint64_t reseeds_ = 0;
    std::uint64_t state_ = 0;
};

// A queued draw that is not below the bound of the draw that took it.
struct QueuedDrawTooLarge {
    int value;
    int bound;
    int tag; // what the value was queued with
};

// The game's random source, reseeded from a clock, with values that can be
// queued ahead of it: a draw takes the next queued value, and the generator
// only once the queue is empty.
class QueuedRandom final : public Random {
public:
    explicit QueuedRandom(ClockRandom::Clock clock, std::uint64_t seed = 1)
        : generator_(std::move(clock), seed)
    {
    }

    // Queues a draw; `tag` comes back in QueuedDrawTooLarge.
    void queue(int value, int tag = 0) { queued_.push_back({value, tag}); }
    std::size_t queued() const { return queued_.size(); }
    void clearQueue() { queued_.clear(); }
    void seed(std::uint64_t value) { generator_.seed(value); }

    void reseed() override { generator_.reseed(); }
    // Throws QueuedDrawTooLarge for a queued value of `n` or more.
    int below(int n) override
    {
        if (queued_.empty())
            return generator_.below(n);
        const Queued next = queued_.front();
        queued_.pop_front();
        if (next.value >= n)
            throw QueuedDrawTooLarge{next.value, n, next.tag};
        return next.value;
    }

private:
    struct Queued {
        int value;
        int tag;
    };
    ClockRandom generator_;
    std::deque<Queued> queued_;
};

} // namespace scene
