// The best few accounts of one ranking slot, best first, so its top rows never need a scan
// of the account table. The list is always a prefix of the slot's order: every account of
// the slot that is not listed ranks below the last listed one.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace server {

struct TopEntry {
    std::int64_t value = 0;
    std::int64_t id = 0;
};

/// Higher values first; equal values by account age (lower id first), as the store orders.
inline bool ranksBefore(const TopEntry& a, const TopEntry& b) { return a.value != b.value ? a.value > b.value : a.id < b.id; }

class TopList {
public:
    explicit TopList(size_t capacity) : capacity_(capacity) { entries_.reserve(capacity + 1); }

    /// `slotSizeBefore` is how many accounts the slot held before this one was added.
    void add(const TopEntry& e, std::int64_t slotSizeBefore) {
        const bool complete = static_cast<std::int64_t>(entries_.size()) == slotSizeBefore;
        const bool inPrefix = !entries_.empty() && ranksBefore(e, entries_.back());
        if (!inPrefix && !(complete && entries_.size() < capacity_)) return;
        entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), e, ranksBefore), e);
        if (entries_.size() > capacity_) entries_.pop_back();
    }

    void remove(const TopEntry& e) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), e, ranksBefore);
        if (it != entries_.end() && it->id == e.id && it->value == e.value) entries_.erase(it);
    }

    /// Replaces the list with the best of `candidates` (any order; consumed).
    void refill(std::vector<TopEntry>& candidates) {
        const size_t keep = std::min(capacity_, candidates.size());
        std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(keep), candidates.end(), ranksBefore);
        entries_.assign(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(keep));
    }

    void clear() { entries_.clear(); }
    const std::vector<TopEntry>& entries() const { return entries_; }
    size_t capacity() const { return capacity_; }

private:
    size_t capacity_;
    std::vector<TopEntry> entries_;
};

}  // namespace server
