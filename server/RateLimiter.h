// Token buckets by key (an address, an account): `burst` requests at once, then `perMinute`.
#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perMinute, double burst) : perSecond_(perMinute / 60.0), burst_(burst) {}

    /// Takes one token for `key`; false when its bucket is empty.
    bool allow(const std::string& key, Clock::time_point now = Clock::now());
    /// For limits that count only some outcomes: whether `key` has a token left (none taken)...
    bool hasToken(const std::string& key, Clock::time_point now = Clock::now());
    /// ...and taking one once the outcome is known (an empty bucket stays empty).
    void charge(const std::string& key, Clock::time_point now = Clock::now());
    /// How often allow() or hasToken() said no.
    std::uint64_t refused() const { return refused_.load(std::memory_order_relaxed); }

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    void pruneLocked(Clock::time_point now);
    Bucket& refillLocked(const std::string& key, Clock::time_point now);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::atomic<std::uint64_t> refused_{0};
};

}  // namespace server
