// The game's random numbers; seeded once (--seed) so scripted runs repeat.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    void seed(std::uint32_t s) { rng_.seed(s); }
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(rng_);
    }
    /// Float in [min, max].
    float range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(rng_);
    }
    float value() { return range(0.0f, 1.0f); }
    std::mt19937& generator() { return rng_; }

private:
    std::mt19937 rng_{20260101u};
};

}  // namespace engine
