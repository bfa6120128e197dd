/*
 * Holds the MACs in a fixed array of slots, with a map from account id to slot index, and recycles
 * slots with a clock hand. Lookups and inserts compute the MAC before taking the mutex, which is
 * possible because the key is set once in the constructor. Slots, map entries and hand change only
 * under the mutex, and each used slot has exactly one map entry pointing at it.
 */
#include "server/VerifiedDigests.h"

#include <sodium.h>

#include <stdexcept>

namespace server {
namespace {

void addField(crypto_generichash_state& state, std::string_view bytes) {
    // Each field carries its length, so no two different triples hash the same input.
    const std::uint64_t size = bytes.size();
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&size), sizeof size);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace

VerifiedDigests::VerifiedDigests(size_t capacity) : slots_(capacity) {
    // sodium_init returns 1 when the library was already started, so only a negative result is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    crypto_generichash_keygen(key_.data());
    byAccount_.reserve(capacity);
}

VerifiedDigests::Mac VerifiedDigests::macOf(std::int64_t accountId, std::string_view accountState, std::string_view digest) const {
    crypto_generichash_state state;
    crypto_generichash_init(&state, key_.data(), key_.size(), sizeof(Mac));
    addField(state, std::string_view(reinterpret_cast<const char*>(&accountId), sizeof accountId));
    addField(state, accountState);
    addField(state, digest);
    Mac mac;
    crypto_generichash_final(&state, mac.data(), mac.size());
    return mac;
}

bool VerifiedDigests::contains(std::int64_t accountId, std::string_view accountState, std::string_view digest) {
    if (slots_.empty()) return false;
    const Mac mac = macOf(accountId, accountState, digest);
    std::lock_guard lock(mutex_);
    auto it = byAccount_.find(accountId);
    if (it == byAccount_.end()) return false;
    Slot& slot = slots_[it->second];
    if (sodium_memcmp(slot.mac.data(), mac.data(), mac.size()) != 0) return false;
    // A hit earns the slot one more pass of the clock hand.
    slot.referenced = true;
    return true;
}

// The caller holds the mutex and has checked that slots_ is not empty, or the modulo would divide
// by zero. The loop ends because each pass clears marks: with three slots all referenced and the
// hand at 0, it clears 0, 1 and 2, then evicts 0 and leaves the hand at 1.
size_t VerifiedDigests::victim() {
    for (;;) {
        Slot& slot = slots_[hand_];
        const size_t at = hand_;
        hand_ = (hand_ + 1) % slots_.size();
        if (!slot.used) return at;
        if (!slot.referenced) {
            byAccount_.erase(slot.accountId);
            slot.used = false;
            return at;
        }
        slot.referenced = false;
    }
}

void VerifiedDigests::remember(std::int64_t accountId, std::string_view accountState, std::string_view digest) {
    if (slots_.empty()) return;
    const Mac mac = macOf(accountId, accountState, digest);
    std::lock_guard lock(mutex_);
    auto it = byAccount_.find(accountId);
    const size_t at = it != byAccount_.end() ? it->second : victim();
    // A known account overwrites its own slot, so its earlier MAC stops matching. The entry starts
    // unreferenced and must be hit once to survive the hand's next visit.
    slots_[at] = Slot{accountId, mac, true, false};
    byAccount_[accountId] = at;
}

void VerifiedDigests::forget(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    auto it = byAccount_.find(accountId);
    if (it == byAccount_.end()) return;
    slots_[it->second] = Slot{};
    byAccount_.erase(it);
}

size_t VerifiedDigests::size() const {
    std::lock_guard lock(mutex_);
    return byAccount_.size();
}

}  // namespace server
