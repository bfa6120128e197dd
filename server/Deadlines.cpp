/*
 * One timer per I/O thread walks the watched connections: watch() adds one and arms the timer,
 * whose handler sweeps and arms it again until the list is empty. After shutdown() nothing is
 * watched or armed.
 */
#include "server/Deadlines.h"

#include <algorithm>

namespace server {

void Deadlines::watch(const boost::asio::any_io_executor& executor, std::weak_ptr<Expiring> connection, std::chrono::milliseconds tick) {
    if (shut_) return;
    if (!timer_) timer_ = std::make_unique<boost::asio::steady_timer>(executor);
    tick_ = std::min(tick_, tick);
    watched_.push_back(std::move(connection));
    arm();
}

void Deadlines::arm() {
    if (armed_ || shut_ || watched_.empty()) return;
    armed_ = true;
    timer_->expires_after(tick_);
    timer_->async_wait([this](boost::system::error_code ec) {
        armed_ = false;
        if (ec || shut_) return;
        sweep();
        arm();
    });
}

void Deadlines::sweep() {
    const auto now = Expiring::Clock::now();
    std::vector<std::shared_ptr<Expiring>> due;
    for (size_t i = 0; i < watched_.size();) {
        auto c = watched_[i].lock();
        if (!c) {
            // The last entry fills the gap and i stays put, so the moved one is checked too.
            watched_[i] = std::move(watched_.back());
            watched_.pop_back();
            continue;
        }
        if (c->deadline() <= now) {
            // Keeps the next sweep from expiring it again while it is still closing.
            c->neverExpires();
            due.push_back(std::move(c));
        }
        ++i;
    }
    // Expired after the walk: closing may end a connection and change the list.
    for (auto& c : due) c->expire();
}

void Deadlines::shutdown() {
    shut_ = true;
    watched_.clear();
    timer_.reset();
}

}  // namespace server
