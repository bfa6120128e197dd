// Small helpers the whole game shares: the logger every log line goes through, lookups by
// name, the colour text forms, the network check, times and a digit parser.
#pragma once
#include "engine/Math.h"
#include "progress/DateTime.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class StageProgress;

namespace engine {
class GameObject;
}

/// A colour as four bytes r, g, b, a.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    /// Each component clamped to 0..1 and rounded to the nearest of the 256 steps, so a
    /// colour read back from its text and saved again keeps its value.
    static Color32 fromColor(engine::Color c);
    engine::Color toColor() const { return engine::Color::rgba8(r, g, b, a); }
    friend bool operator==(Color32, Color32) = default;
};

class VantroUtils {
public:
    VantroUtils() = delete;

    /// Writes the text as one line of the platform log.
    static void MyLogger(std::string_view logtxt);
    static void MyLogger(const std::string& logtxt) { MyLogger(std::string_view(logtxt)); }
    /// A missing text is written as "Null".
    static void MyLogger(const char* logtxt);
    static void MyLogger(std::nullptr_t) { MyLogger(std::string_view("Null")); }
    /// "True" or "False".
    static void MyLogger(bool value) { MyLogger(std::string_view(value ? "True" : "False")); }
    /// Numbers in their shortest text form.
    template <class Number>
        requires(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool> && !std::is_same_v<Number, char>)
    static void MyLogger(Number value) {
        char buf[64];
        auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
        MyLogger(std::string_view(buf, static_cast<size_t>(end - buf)));
    }

    /// Records a screen: writes "ANDROID|" + screenName.
    static void RecordAnalyticsScreen(const std::string& screenName);

    /// Index of the first object named exactly `objectName`, or -1.
    static int findInArrayByName(const std::vector<engine::GameObject*>& array, std::string_view objectName);
    /// Index of the first record named exactly `wheelName`, or -1.
    static int findCurrentProgress(const std::vector<StageProgress>& array, std::string_view wheelName);

    /// With `bSearchInChildren` false, the scene-wide lookup of an active object (`go` only
    /// names the scene). With true, a pre-order search below `go` that visits inactive
    /// objects too: a matching child before its own children, an earlier sibling's subtree
    /// before a later sibling.
    static engine::GameObject* Find(engine::GameObject* go, const std::string& nameToFind, bool bSearchInChildren);

    /// Sets the pixel-perfect flag of the UI canvas on `guiContainer` (the game controller's
    /// GUIContainer); nothing happens without an object or a canvas.
    static void PixelPerfectGUIOnOff(engine::GameObject* guiContainer, bool turnON);

    /// "RGBA(r, g, b, a )": each byte / 255 with three decimals and a point, whatever the
    /// locale; note the blank before the parenthesis.
    static std::string ColorToString(Color32 aColor);
    /// The same for a float colour, reduced to bytes first (Color32::fromColor).
    static std::string ColorToString(engine::Color aColor) { return ColorToString(Color32::fromColor(aColor)); }
    /// "RGBA(r, g, b, a)": the float components themselves with three decimals.
    static std::string ColorToFloatString(engine::Color aColor);
    /// Reads both text forms (and any blanks around the numbers). A text with fewer than
    /// four numbers gives `fallback`.
    static engine::Color StringToColor(std::string_view colorStr, engine::Color fallback = engine::Color::white());
    static std::optional<engine::Color> tryStringToColor(std::string_view colorStr);

    /// Sets Settings::isNetworkAvailable from the platform's reachability and logs it.
    static void NetworkCheck();

    /// Seconds from 1970-01-01 00:00:00 to `dateTime`, both read as local wall-clock times.
    static double DateTimeToUnixTimestamp(const DateTime& dateTime);
    /// The local time as digits only: the timestamp in at most 15 significant digits with
    /// its point replaced by "0". Changes with every request.
    static std::string GetUniqueStringVal();
    static std::string GetUniqueStringVal(const DateTime& now);

    static std::string getUserPlatform() { return "Android"; }

    /// Digits left to right, result * 10 + value, a character that is no digit counting -1.
    /// No sign, no blanks; overflow wraps around at 32 bits.
    static int IntParseFast(std::string_view value);

    /// The first 12 bytes of the SHA-256 of the text, as 24 lowercase hex digits.
    static std::string GetSha256HashOnly(const std::string& toHashing);
};
