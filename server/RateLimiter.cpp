/*
 * Keeps one token bucket per key in a map under a single mutex and refills a bucket lazily when
 * its key is next used, so no timer is needed. allow() tests and takes in one step; hasToken() and
 * charge() split that for callers who learn later whether a request counts.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace server {
namespace {
constexpr size_t PRUNE_ABOVE = 100000;  // keys; a flood of new addresses cannot grow it forever
}

// The caller holds mutex_ and must keep it while using the returned reference, which points into
// the map.
RateLimiter::Bucket& RateLimiter::refillLocked(const std::string& key, Clock::time_point now) {
    // Pruning comes before the lookup, so it cannot erase the bucket about to be returned.
    if (buckets_.size() > PRUNE_ABOVE) pruneLocked(now);
    auto [it, inserted] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!inserted) {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        // At 6 per minute, 10 seconds restore one token, up to burst_. A time earlier than the
        // last use adds nothing.
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * perSecond_);
        b.last = now;
    }
    return b;
}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Bucket& b = refillLocked(key, now);
    if (b.tokens < 1.0) {
        refused_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    b.tokens -= 1.0;
    return true;
}

bool RateLimiter::hasToken(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    // An unseen key counts as having its full burst, and asking creates no entry.
    if (it == buckets_.end()) return true;
    if (refillLocked(key, now).tokens >= 1.0) return true;
    refused_.fetch_add(1, std::memory_order_relaxed);
    return false;
}

void RateLimiter::charge(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Bucket& b = refillLocked(key, now);
    b.tokens = std::max(0.0, b.tokens - 1.0);
}

void RateLimiter::pruneLocked(Clock::time_point now) {
    // Buckets that refilled completely carry no information.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.last).count();
        // Dropping a full bucket loses nothing: the key's next use creates it again with burst_
        // tokens.
        if (it->second.tokens + elapsed * perSecond_ >= burst_) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace server
