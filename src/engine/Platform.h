// What the game asks of the operating system: the local clock (which tests and --date can
// fix), opening URLs, network reachability and the user's data folder.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday
    int dayOfYear = 1;  // 1..366
};

class Platform {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// Wall-clock "now" (UTC instant). Follows a fixed date or an override when set.
    TimePoint now() const;
    /// Seconds since 1970-01-01 UTC, with fractions.
    double unixSeconds() const;
    /// "now" in the local time zone (the TZ environment decides, as everywhere on Linux).
    LocalDateTime localNow() const;
    static LocalDateTime toLocal(TimePoint t);
    static LocalDateTime toUtc(TimePoint t);

    /// Pins the clock to local noon of that date; the clock then advances with real time.
    void setFixedDate(int year, int month, int day);
    /// Replaces the clock entirely (tests).
    void setClock(std::function<TimePoint()> clock);
    /// Parses "YYYY-MM-DD"; nullopt on anything else.
    static std::optional<LocalDateTime> parseDate(const std::string& text);

    /// Opens a URL (http, https, mailto, market) with xdg-open, without a shell. Every URL is
    /// also recorded in openedUrls. With opening disabled (headless, tests) only records.
    bool openUrl(const std::string& url);
    void setUrlOpeningEnabled(bool enabled) { urlOpeningEnabled_ = enabled; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    /// True when some interface other than loopback is up with an address.
    bool isNetworkReachable() const;
    /// Overrides reachability (tests, --offline).
    void setNetworkReachableOverride(std::optional<bool> value) { reachableOverride_ = value; }
    std::optional<bool> networkReachableOverride() const { return reachableOverride_; }

    /// $XDG_DATA_HOME/vantro-wheel (or ~/.local/share/vantro-wheel), created if missing.
    static std::string defaultDataFolder();

    /// The game asks to end; the window and headless loops stop after the current frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    std::function<TimePoint()> clock_;
    std::vector<std::string> openedUrls_;
    std::optional<bool> reachableOverride_;
    bool urlOpeningEnabled_ = true;
    bool quitRequested_ = false;
};

}  // namespace engine
