/*
 * Counts open connections under one mutex. admit() raises the total and the address's count
 * together, and the Ticket it hands out lowers both when it is destroyed or assigned over. An
 * address keeps a map entry only while it has connections open.
 */
#include "server/ConnectionLimits.h"

#include <algorithm>

namespace server {

ConnectionLimits::Ticket& ConnectionLimits::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        release();
        owner_ = other.owner_;
        address_ = std::move(other.address_);
        other.owner_ = nullptr;
    }
    return *this;
}

void ConnectionLimits::Ticket::release() {
    if (owner_) owner_->release(address_);
    owner_ = nullptr;
}

ConnectionLimits::Ticket ConnectionLimits::admit(const std::string& address, Verdict& verdict) {
    const bool unlimited = unlimited_.contains(address);
    std::lock_guard lock(mutex_);
    if (open_ >= total_) {
        verdict = Verdict::TooManyInTotal;
        return {};
    }
    int& mine = byAddress_[address];
    if (mine >= perAddress_ && !unlimited) {
        // The count is 0 here only when the per-address cap is 0 or less; operator[] has just made
        // the entry.
        if (mine == 0) byAddress_.erase(address);
        verdict = Verdict::TooManyFromAddress;
        return {};
    }
    ++mine;
    ++open_;
    verdict = Verdict::Admitted;
    return Ticket(this, address);
}

void ConnectionLimits::release(const std::string& address) {
    std::lock_guard lock(mutex_);
    --open_;
    auto it = byAddress_.find(address);
    if (it != byAddress_.end() && --it->second <= 0) byAddress_.erase(it);
}

int ConnectionLimits::open() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void ConnectionLimits::capTotal(int total) {
    std::lock_guard lock(mutex_);
    // Never raises the cap: from 10000, 0 gives 1 and a later 800 leaves 1.
    total_ = std::min(total_, std::max(1, total));
}

}  // namespace server
