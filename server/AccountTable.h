// The ranking index's copy of every account, by id. It grows a chunk at a time so a new
// account past the end never copies the millions already held (that copy ran under the
// index's exclusive lock and stalled every ranking query).
#pragma once
#include "server/Store.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace server {

struct AccountState {
    RankedEntry entry;
    bool present = false;
};

class AccountTable {
public:
    static constexpr size_t CHUNK = size_t{1} << 16;  // accounts per chunk

    /// The account's slot, made (with the chunks before it) when missing.
    AccountState& at(size_t id) {
        const size_t chunk = id / CHUNK;
        while (chunks_.size() <= chunk) chunks_.push_back(std::make_unique<AccountState[]>(CHUNK));
        return chunks_[chunk][id % CHUNK];
    }
    /// Null when the id lies beyond every chunk.
    const AccountState* find(size_t id) const {
        const size_t chunk = id / CHUNK;
        return chunk < chunks_.size() ? &chunks_[chunk][id % CHUNK] : nullptr;
    }
    /// Makes room for ids up to `maxId` at once (start-up).
    void reserve(size_t maxId) { at(maxId); }
    void clear() { chunks_.clear(); }

    template <class Fn>
    void forEachPresent(Fn&& fn) const {
        for (const auto& chunk : chunks_) {
            for (size_t i = 0; i < CHUNK; ++i) {
                if (chunk[i].present) fn(chunk[i].entry);
            }
        }
    }

private:
    std::vector<std::unique_ptr<AccountState[]>> chunks_;
};

}  // namespace server
