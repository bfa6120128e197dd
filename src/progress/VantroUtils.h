// Small helpers the whole game shares: the logger every log line goes through, lookups by
// name, the colour text forms, the network check, times and a digit parser.
#pragma once
#include "engine/CharConv.h"
#include "engine/Math.h"
#include "progress/AppConfig.h"
#include "progress/DateTime.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class StageProgress;

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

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
    requires(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool> &&
             !std::is_same_v<Number, char>) static void MyLogger(Number value) {
        char buf[64];
        auto end = engine::toChars(buf, buf + sizeof buf, value).ptr;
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

    // ---- Rewarded videos (defined with the game core, whose game they reward) ----

    /// The reward promised for the video being shown: 0 none, 1 gems, 2 a continue for the
    /// stock, 3 continuing the lost game.
    static inline int earnGemsOrContinues = 0;
    /// The video offer behind a network test: without a network the "EARNFROMADS" question.
    static void showRewardedAdd(const std::string& rewardType);
    /// "gems", "continues" or "continueForAd": promises that reward and shows a video, or
    /// says that none is ready.
    static void EarnOnAds(const std::string& rewardType);
    /// Grants the promised reward of a video watched to the end; `network` is not used.
    static void AdWatchedCompletely(const std::string& network);

    // ---- Links: the store page, the maker's pages, the feedback mail, sharing ----

    /// Where the links lead and where their texts come from; set where the game is
    /// assembled, back to the build-time values with resetLinks().
    struct Links {
        std::string serverHost;  // "" : the game has no server
        std::string storePage;   // "" : the home page stands in
        std::string feedbackAddress;
        std::function<std::string(const std::string&)> translate;  // unset: every text is ""
        /// A share facility gets the texts chosen; unset on the desktop, where none exists.
        std::function<void(const std::string& title, const std::string& descr, const std::string& url, const std::string& text,
                           const engine::Sprite* image)>
            share;
    };
    static inline Links links{AppConfig::SERVER_HOST, AppConfig::STORE_PAGE, AppConfig::FEEDBACK_EMAIL, {}, {}};
    static void resetLinks();

    /// The store page, remembered as rated (silences the rating reminder for good).
    static void rateInAppStore();
    /// The store page, remembered for this run as updated (no more update offers).
    static void updateInAppStore();
    static void visitHomePage();
    static void visitPrivacyPolicy();
    /// A feedback mail with the translated subject (+ " [android]") and body.
    static void emailFeedback();
    static void MySendMailDefaultApp(const std::string& subject, const std::string& body);
    /// Form-encoded, then every "+" as "%20": spaces travel as %20.
    static std::string MyEscapeURL(std::string_view url);
    /// Empty title, description and text take the translated defaults; the link has none.
    /// No share sheet here: logs "SHARE1" with an image, "SHARE2" without.
    static void shareSocial(const std::string& shareTitle, const std::string& shareDescr, const std::string& shareURL,
                            const std::string& shareText, const engine::Sprite* image = nullptr);
    /// The page the store links open.
    static std::string storePageUrl();
    /// A page of the maker's site by path; "" when the game has no server.
    static std::string makerPageUrl(std::string_view path);
};
