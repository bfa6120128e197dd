// Password digests already checked against an account's stored argon2id hash, so a player's
// later score reports skip the slow hash. An entry is a keyed BLAKE2b MAC (a random key per
// process) of the account id, what the store holds of it (its password hash, names) and the
// digest: the digest itself is never kept, and an account changed by any process (a new
// password, a rename, a wiped account) no longer matches. One entry per account, a fixed number of them, the oldest unused going first
// (clock eviction): memory stays the same whatever the traffic.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

class VerifiedDigests {
public:
    /// `capacity` accounts at most; 0 turns the cache off (every report hashes).
    explicit VerifiedDigests(size_t capacity);

    /// True when `digest` was verified while the account's stored state was `accountState`.
    bool contains(std::int64_t accountId, std::string_view accountState, std::string_view digest);
    /// After a successful argon2id verify only.
    void remember(std::int64_t accountId, std::string_view accountState, std::string_view digest);
    void forget(std::int64_t accountId);

    size_t size() const;
    size_t capacity() const { return slots_.size(); }

private:
    using Mac = std::array<unsigned char, 32>;
    struct Slot {
        std::int64_t accountId = 0;
        Mac mac{};
        bool used = false;
        bool referenced = false;
    };
    Mac macOf(std::int64_t accountId, std::string_view accountState, std::string_view digest) const;
    size_t victim();

    std::array<unsigned char, 32> key_{};
    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    std::unordered_map<std::int64_t, size_t> byAccount_;
    size_t hand_ = 0;
};

}  // namespace server
