// The operating-system side of Platform on Linux: xdg-open, the interfaces and the XDG data
// folder. The browser build has its own (src/web).
#include "engine/Platform.h"

#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

bool Platform::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    Log::line("Opening URL: " + url);
    if (!urlOpeningEnabled_) return true;
    // Spawned directly, never through a shell, so nothing in the URL is interpreted.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Log::line("Could not start xdg-open for " + url);
        return false;
    }
    return true;
}

bool Platform::isNetworkReachable() const {
    if (reachableOverride_) return *reachableOverride_;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
        if (!it->ifa_addr || !(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK)) continue;
        int family = it->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

std::string Platform::defaultDataFolder() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::temp_directory_path();
    }
    fs::path dir = base / "vantro-wheel";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

}  // namespace engine
