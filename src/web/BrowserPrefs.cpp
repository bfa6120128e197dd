#include "web/BrowserPrefs.h"

#include <emscripten.h>

#include <filesystem>
#include <functional>

// One sync at a time: a change while one runs asks for another after it. Module.vantroSyncs
// counts the finished ones, for tests that must wait until the stored copy is current.
EM_JS(void, vantro_sync_data, (), {
    if (Module.vantroSyncing) { Module.vantroSyncAgain = true; return; }
    Module.vantroSyncing = true;
    const run = () => FS.syncfs(false, (err) => {
        if (err) console.error("Could not save to IndexedDB:", err);
        if (Module.vantroSyncAgain) { Module.vantroSyncAgain = false; run(); return; }
        Module.vantroSyncing = false;
        Module.vantroSyncs = (Module.vantroSyncs || 0) + 1;
    });
    run();
});

namespace web {

std::uint64_t BrowserPrefs::signature() const {
    namespace fs = std::filesystem;
    std::uint64_t sig = 1469598103934665603ull;
    auto mix = [&sig](std::uint64_t v) { sig = (sig ^ v) * 1099511628211ull; };
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        mix(std::hash<std::string>{}(it->path().filename().string()));
        mix(static_cast<std::uint64_t>(it->file_size(ec)));
        mix(static_cast<std::uint64_t>(it->last_write_time(ec).time_since_epoch().count()));
    }
    return sig;
}

void BrowserPrefs::afterFrame() {
    const std::uint64_t now = signature();
    if (now == last_) return;
    last_ = now;
    vantro_sync_data();
}

void BrowserPrefs::syncNow() {
    last_ = signature();
    vantro_sync_data();
}

}  // namespace web
