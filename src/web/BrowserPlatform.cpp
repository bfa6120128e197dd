// The operating-system side of Platform in the browser: links open in a new tab, reachability
// is navigator.onLine, and the data folder lives on the IndexedDB-backed mount the page's
// start-up script (prefs-pre.js) makes at /data.
#include "engine/Platform.h"

#include "engine/Log.h"

#include <emscripten.h>

#include <filesystem>

EM_JS(void, vantro_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
EM_JS(int, vantro_online, (), { return navigator.onLine ? 1 : 0; });

namespace engine {

bool Platform::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    Log::line("Opening URL: " + url);
    if (!urlOpeningEnabled_) return true;
    // With noopener the browser never tells whether a tab opened, so this cannot fail here.
    vantro_open_tab(url.c_str());
    return true;
}

bool Platform::isNetworkReachable() const {
    if (reachableOverride_) return *reachableOverride_;
    return vantro_online() != 0;
}

std::string Platform::defaultDataFolder() {
    const std::filesystem::path dir = "/data/vantro-wheel";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string();
}

}  // namespace engine
