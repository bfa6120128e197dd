#include "engine/Platform.h"

#include "engine/Log.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>

extern char** environ;

namespace engine {

namespace {
LocalDateTime fromTm(const std::tm& tm, int ms) {
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = ms;
    d.dayOfWeek = tm.tm_wday;
    d.dayOfYear = tm.tm_yday + 1;
    return d;
}
int millisOf(Platform::TimePoint t) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    return static_cast<int>(((ms % 1000) + 1000) % 1000);
}
}  // namespace

Platform::TimePoint Platform::now() const { return clock_ ? clock_() : std::chrono::system_clock::now(); }

double Platform::unixSeconds() const { return std::chrono::duration<double>(now().time_since_epoch()).count(); }

LocalDateTime Platform::localNow() const { return toLocal(now()); }

LocalDateTime Platform::toLocal(TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return fromTm(tm, millisOf(t));
}

LocalDateTime Platform::toUtc(TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    return fromTm(tm, millisOf(t));
}

void Platform::setFixedDate(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    auto start = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    auto realStart = std::chrono::steady_clock::now();
    clock_ = [start, realStart] {
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::steady_clock::now() - realStart);
    };
}

void Platform::setClock(std::function<TimePoint()> clock) { clock_ = std::move(clock); }

std::optional<LocalDateTime> Platform::parseDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > days[m - 1]) return std::nullopt;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && d == 29 && !leap) return std::nullopt;
    LocalDateTime out;
    out.year = y;
    out.month = m;
    out.day = d;
    return out;
}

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
