// The password digest the game sends is kept only as an argon2id hash (libsodium). Hashing
// is deliberately slow and memory-hungry, so only a few run at once: a flood of logins
// queues here instead of starving the ranking requests of CPU.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class PasswordHasher {
public:
    struct Limits {
        unsigned long long opsLimit;
        size_t memLimit;
        static Limits interactive();
        /// The library's minimum: for tests only, never for real accounts.
        static Limits fastForTests();
    };

    PasswordHasher(Limits limits, int concurrent);

    /// The argon2id string of `secret`; nullopt when hashing failed (out of memory).
    std::optional<std::string> hash(std::string_view secret);
    /// True when `secret` matches a hash made by hash() (with any limits).
    bool verify(const std::string& storedHash, std::string_view secret);
    /// How many verify() calls ran: every login attempt costs exactly one.
    std::uint64_t verifications() const { return verifications_; }
    /// How many hash() calls ran.
    std::uint64_t hashes() const { return hashes_; }
    /// A seam for tests: each hash() and verify() calls `gate` in its slot before hashing, so
    /// a gate held shut keeps the hash pool's threads busy. Empty: none.
    void setGate(std::function<void()> gate);

private:
    class Slot;
    Limits limits_;
    int free_;
    std::atomic<std::uint64_t> verifications_{0};
    std::atomic<std::uint64_t> hashes_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    std::function<void()> gate_;
};

}  // namespace server
