/*
 * Converts colours, times and digits between values and text, and wraps the engine's log and
 * object lookups. Colour texts are written through threeDecimals and read back piece by piece
 * through parseFloat. A unique string starts from the platform clock, is shifted to local wall
 * time and ends as digits. Log lines go through the string_view form of MyLogger to the engine's
 * log. NetworkCheck leaves its answer in Settings for other code to read.
 */
#include "progress/VantroUtils.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "progress/Settings.h"
#include "progress/StageProgress.h"
#include "protocol/Crypt.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {
std::string threeDecimals(float value) {
    char buf[64];
    // The result is not null-terminated, so the string is built from the returned end.
    auto end = engine::toChars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3).ptr;
    return std::string(buf, end);
}

std::optional<float> parseFloat(std::string_view piece) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!piece.empty() && blank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && blank(piece.back())) piece.remove_suffix(1);
    // Dropped before the conversion, so "+0.5" reads as 0.5.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    float value = 0;
    auto [end, ec] = engine::fromChars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be used up, so "0.5x" fails, as do an empty piece and an infinite or
    // NaN value.
    if (ec != std::errc() || end != piece.data() + piece.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Wall-clock seconds of a local time counted as if it were UTC.
int64_t localWallSeconds(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    // timegm reads the local fields as UTC, which keeps the zone's offset in the result: at UTC+1,
    // 0 gives 3600.
    return static_cast<int64_t>(timegm(&tm));
}

// How many UTF-16 units the UTF-8 sequence at `i` is, and its length in bytes (one unit of
// one byte for anything malformed).
std::pair<int, size_t> utf16UnitsAt(std::string_view s, size_t i) {
    // IntParseFast counts UTF-16 units, not bytes. The euro sign (E2 82 AC) gives one unit of 3
    // bytes, and an emoji (F0 9F 98 80) gives two units of 4 bytes.
    auto byte = static_cast<unsigned char>(s[i]);
    size_t length = byte >= 0xF0 && byte < 0xF8 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 1;
    if (length == 1 || i + length > s.size()) return {1, 1};
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return {1, 1};
    return {length == 4 ? 2 : 1, length};
}
}  // namespace

Color32 Color32::fromColor(engine::Color c) {
    auto byte = [](float v) {
        // NaN is caught first because clamp would let it through, and rounding it gives no defined
        // byte.
        float clamped = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
        return static_cast<uint8_t>(std::lround(clamped * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void VantroUtils::MyLogger(std::string_view logtxt) { engine::Log::line(logtxt); }

// A string_view must not be built from a null pointer, so null is replaced first.
void VantroUtils::MyLogger(const char* logtxt) { MyLogger(std::string_view(logtxt ? logtxt : "Null")); }

void VantroUtils::RecordAnalyticsScreen(const std::string& screenName) { MyLogger("ANDROID|" + screenName); }

int VantroUtils::findInArrayByName(const std::vector<engine::GameObject*>& array, std::string_view objectName) {
    // Null entries are skipped but still counted, so the index fits the caller's array.
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i] && array[i]->name() == objectName) return static_cast<int>(i);
    return -1;
}

engine::GameObject* VantroUtils::Find(engine::GameObject* go, const std::string& nameToFind, bool bSearchInChildren) {
    if (!go) return nullptr;
    return bSearchInChildren ? go->findInChildren(nameToFind) : go->scene().find(nameToFind);
}

void VantroUtils::PixelPerfectGUIOnOff(engine::GameObject* guiContainer, bool turnON) {
    if (!guiContainer) return;
    if (auto* canvas = guiContainer->getComponent<engine::Canvas>()) canvas->pixelPerfect = turnON;
}

int VantroUtils::findCurrentProgress(const std::vector<StageProgress>& array, std::string_view wheelName) {
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i].name == wheelName) return static_cast<int>(i);
    return -1;
}

std::string VantroUtils::ColorToString(Color32 aColor) {
    // Three decimals are enough to recover the byte: 148 is written as 0.580, and 0.580 * 255 =
    // 147.9 rounds back to 148.
    auto part = [](uint8_t byte) { return threeDecimals(static_cast<float>(byte) / 255.0f); };
    return "RGBA(" + part(aColor.r) + ", " + part(aColor.g) + ", " + part(aColor.b) + ", " + part(aColor.a) + " )";
}

std::string VantroUtils::ColorToFloatString(engine::Color aColor) {
    // Components are not clamped here, so a value above 1 stays above 1 in the text.
    return "RGBA(" + threeDecimals(aColor.r) + ", " + threeDecimals(aColor.g) + ", " + threeDecimals(aColor.b) + ", " +
           threeDecimals(aColor.a) + ")";
}

std::optional<engine::Color> VantroUtils::tryStringToColor(std::string_view colorStr) {
    std::string rest;
    rest.reserve(colorStr.size());
    for (size_t i = 0; i < colorStr.size();) {
        // Removes the letters and parentheses wherever they stand, so "RGBA(1, 0, 0, 1)" becomes
        // "1, 0, 0, 1" and a bare list of numbers is read too.
        if (colorStr.substr(i, 4) == "RGBA") {
            i += 4;
        } else {
            if (colorStr[i] != '(' && colorStr[i] != ')') rest += colorStr[i];
            ++i;
        }
    }
    float parts[4];
    std::string_view view = rest;
    for (int k = 0; k < 4; ++k) {
        size_t comma = view.find(',');
        // Without a comma, substr takes the rest of the text, which is how the fourth number is
        // read.
        auto value = parseFloat(view.substr(0, comma));
        if (!value) return std::nullopt;
        parts[k] = *value;
        if (comma == std::string_view::npos) {
            // The text ended before the fourth number.
            if (k < 3) return std::nullopt;
            view = {};
        } else {
            view.remove_prefix(comma + 1);
        }
    }
    return engine::Color{parts[0], parts[1], parts[2], parts[3]};
}

engine::Color VantroUtils::StringToColor(std::string_view colorStr, engine::Color fallback) {
    return tryStringToColor(colorStr).value_or(fallback);
}

void VantroUtils::NetworkCheck() {
    Settings::isNetworkAvailable = Settings::platform().isNetworkReachable();
    MyLogger(std::string(" NETOWORK AVAILABLE? ") + (Settings::isNetworkAvailable ? "True" : "False"));
}

double VantroUtils::DateTimeToUnixTimestamp(const DateTime& dateTime) {
    int64_t seconds = dateTime.unixWholeSeconds();
    // Subtracting the local time of second 0 cancels the zone's offset at that moment. What stays
    // is any difference since: an offset of one hour then and two hours now adds 3600.
    int64_t wall = localWallSeconds(seconds) - localWallSeconds(0);
    return static_cast<double>(wall) + static_cast<double>(dateTime.tickRemainder()) / DateTime::TICKS_PER_SECOND;
}

std::string VantroUtils::GetUniqueStringVal(const DateTime& now) {
    char buf[64];
    // A timestamp with ten digits before the point keeps up to five after it: 1700000000.5 becomes
    // "1700000000.5" and then "170000000005".
    auto end = engine::toChars(buf, buf + sizeof buf, DateTimeToUnixTimestamp(now), std::chars_format::general, 15).ptr;
    std::string text(buf, end);
    std::replace(text.begin(), text.end(), '.', '0');
    return text;
}

std::string VantroUtils::GetUniqueStringVal() { return GetUniqueStringVal(DateTime::fromTimePoint(Settings::platform().now())); }

int VantroUtils::IntParseFast(std::string_view value) {
    // Unsigned arithmetic wraps at 32 bits where signed arithmetic would be undefined; the
    // numbers come from the network, so any text must give a defined result.
    uint32_t result = 0;
    for (size_t i = 0; i < value.size();) {
        char c = value[i];
        if (c >= '0' && c <= '9') {
            result = result * 10u + static_cast<uint32_t>(c - '0');
            ++i;
            continue;
        }
        auto [units, length] = utf16UnitsAt(value, i);
        // A character that is no digit counts as -1 for each of its units: "1.5" goes 1, then 10 -
        // 1 = 9, then 90 + 5 = 95.
        for (int u = 0; u < units; ++u) result = result * 10u - 1u;
        i += length;
    }
    return static_cast<int>(result);
}

std::string VantroUtils::GetSha256HashOnly(const std::string& toHashing) { return online::GetSha256HashOnly(toHashing); }
