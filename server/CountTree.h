// A multiset of ranking values that answers "how many are above v" in O(log n), wherever v
// falls: a balanced tree of distinct values whose nodes also carry their subtree's count.
#pragma once
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace server {

template <class NodeCItr, class NodeItr, class CmpFn, class Alloc>
struct SubtreeCountUpdate {
    using metadata_type = std::int64_t;

    void operator()(NodeItr it, NodeCItr end) const {
        std::int64_t total = (*it)->second;
        if (it.get_l_child() != end) total += it.get_l_child().get_metadata();
        if (it.get_r_child() != end) total += it.get_r_child().get_metadata();
        const_cast<metadata_type&>(it.get_metadata()) = total;
    }

    /// How many values stored are strictly greater than `value`.
    std::int64_t countAbove(std::int64_t value) const {
        std::int64_t above = 0;
        auto it = node_begin();
        const auto end = node_end();
        // Each step reads only the node it moves to, whichever way it goes, so the last
        // place costs what the first does.
        while (it != end) {
            if ((*it)->first > value) {
                const auto left = it.get_l_child();
                above += it.get_metadata() - (left != end ? left.get_metadata() : 0);
                it = left;
            } else {
                it = it.get_r_child();
            }
        }
        return above;
    }

    virtual NodeCItr node_begin() const = 0;
    virtual NodeCItr node_end() const = 0;
    virtual ~SubtreeCountUpdate() = default;
};

class CountTree {
public:
    void add(std::int64_t value) { change(value, +1); }
    void remove(std::int64_t value) { change(value, -1); }
    std::int64_t countAbove(std::int64_t value) const { return tree_.countAbove(value); }
    std::int64_t size() const { return size_; }
    /// Adds `count` copies of `value`.
    void addMany(std::int64_t value, std::int64_t count) { change(value, count); }
    /// Replaces the content with these (value, count) runs, distinct values in ascending
    /// order. Inserting middles first never rebalances: several times faster than in order.
    void assignRuns(const std::vector<std::pair<std::int64_t, std::int64_t>>& runs) {
        clear();
        std::vector<std::pair<size_t, size_t>> ranges{{0, runs.size()}};
        for (size_t i = 0; i < ranges.size(); ++i) {  // breadth first over halves
            const auto [from, to] = ranges[i];
            if (from >= to) continue;
            const size_t mid = from + (to - from) / 2;
            tree_.insert(runs[mid]);
            size_ += runs[mid].second;
            ranges.emplace_back(from, mid);
            ranges.emplace_back(mid + 1, to);
        }
    }
    void clear() {
        tree_.clear();
        size_ = 0;
    }

private:
    // A node's count cannot change in place (the subtree sums would go stale), so a changed
    // count is erased and inserted again.
    void change(std::int64_t value, std::int64_t delta) {
        auto it = tree_.find(value);
        std::int64_t count = delta;
        if (it != tree_.end()) {
            count += it->second;
            tree_.erase(it);
        }
        if (count > 0) tree_.insert({value, count});
        size_ += delta;
    }

    using Tree = __gnu_pbds::tree<std::int64_t, std::int64_t, std::less<std::int64_t>, __gnu_pbds::rb_tree_tag, SubtreeCountUpdate>;
    Tree tree_;
    std::int64_t size_ = 0;
};

}  // namespace server
