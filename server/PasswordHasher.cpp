/*
 * Hashes and checks secrets with argon2id while limiting how many calls run at once. hash() and
 * verify() each hold a Slot for their whole run; taking one waits until free_ is above zero, and
 * its destructor gives it back and wakes one waiter.
 */
#include "server/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace server {

class PasswordHasher::Slot {
public:
    explicit Slot(PasswordHasher& h) : h_(h) {
        std::unique_lock lock(h_.mutex_);
        h_.released_.wait(lock, [&] { return h_.free_ > 0; });
        --h_.free_;
        // Copied under the lock and called after unlocking, so a gate that blocks does not stop
        // setGate() or the return of other slots.
        auto gate = h_.gate_;
        lock.unlock();
        if (gate) gate();
    }
    ~Slot() {
        {
            std::lock_guard lock(h_.mutex_);
            ++h_.free_;
        }
        h_.released_.notify_one();
    }

private:
    PasswordHasher& h_;
};

PasswordHasher::Limits PasswordHasher::Limits::interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::Limits PasswordHasher::Limits::fastForTests() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

// At least one slot, since with none every call would wait forever.
PasswordHasher::PasswordHasher(Limits limits, int concurrent) : limits_(limits), free_(std::max(1, concurrent)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

void PasswordHasher::setGate(std::function<void()> gate) {
    std::lock_guard lock(mutex_);
    gate_ = std::move(gate);
}

std::optional<std::string> PasswordHasher::hash(std::string_view secret) {
    Slot slot(*this);
    ++hashes_;
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, secret.data(), secret.size(), limits_.opsLimit, limits_.memLimit) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

bool PasswordHasher::verify(const std::string& storedHash, std::string_view secret) {
    Slot slot(*this);
    ++verifications_;
    // The stored string carries its own salt and limits, so limits_ is not needed here.
    return crypto_pwhash_argon2id_str_verify(storedHash.c_str(), secret.data(), secret.size()) == 0;
}

}  // namespace server
