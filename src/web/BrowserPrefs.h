// Keeps the IndexedDB copy of the data folder up to date. The folder itself is in memory
// (emscripten's IDBFS): whatever the game saves there reaches IndexedDB only when synced,
// so a change is synced at the end of the frame that made it, and at once when the page
// is hidden or left.
#pragma once
#include <cstdint>
#include <string>

namespace web {

class BrowserPrefs {
public:
    explicit BrowserPrefs(std::string folder) : folder_(std::move(folder)) {}
    /// Syncs when a file in the folder changed since the last look.
    void afterFrame();
    /// Syncs now, changed or not (the page is going away).
    void syncNow();

private:
    std::uint64_t signature() const;
    std::string folder_;
    std::uint64_t last_ = 0;
};

}  // namespace web
