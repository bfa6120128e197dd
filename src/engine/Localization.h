// The localization package: one JSON string table per language (key -> text) in a folder,
// the languages those files offer, the device's language from the environment, and a
// language-changed notification for texts that must follow a switch.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A language as the package knows it: a code such as "en", "pl" or "zh-CN".
struct Culture {
    std::string languageCode;
};

class Localization {
public:
    using ChangedHandler = std::function<void(Localization&)>;
    using ListenerId = std::size_t;
    using Getenv = std::function<const char*(const char*)>;
    using Table = std::map<std::string, std::string, std::less<>>;

    /// The "lang" folder of the assets the resources are loaded from.
    static std::string defaultFolder();

    /// Reads every "<code>.json" of the folder. A table that is not a JSON object of strings
    /// is logged (one line) and left out; nothing is loaded as the current language yet.
    explicit Localization(std::string folder = defaultFolder());

    const std::string& folder() const { return folder_; }
    /// The codes of the tables that loaded, as their files spell them, sorted.
    std::vector<std::string> supportedLanguages() const;
    /// Codes compare without regard to case ("zh-cn" is "zh-CN").
    bool isLanguageSupported(std::string_view code) const;
    /// The supported spelling of a code ("de-at" -> nothing, "zh-cn" -> "zh-CN").
    std::optional<std::string> supportedCode(std::string_view code) const;

    /// The device's language from the environment: the first of LANGUAGE (its first entry),
    /// LC_ALL, LC_MESSAGES and LANG that is set decides; "C" and "POSIX" mean none.
    /// "pl_PL.UTF-8" gives "pl-PL".
    static std::optional<std::string> deviceLanguage(const Getenv& getenv);
    static std::optional<std::string> deviceLanguage();
    /// A locale name ("pl_PL.UTF-8", "de_AT@euro", "en") as a code ("pl-PL", "de-AT", "en").
    static std::optional<std::string> codeFromLocale(std::string_view locale);
    /// The device's language when a table serves it: the exact code, else its language
    /// without the region, else another region of that language ("pl-PL" -> "pl").
    std::optional<Culture> deviceCultureIfSupported() const;
    /// Replaces how the environment is read (tests).
    void setGetenv(Getenv getenv) { getenv_ = std::move(getenv); }

    /// Makes a supported language the loaded one and notifies the handlers. False (and
    /// nothing changes) when no table has that code.
    bool changeLanguage(std::string_view code);
    /// The loaded language's code, empty before the first change.
    const std::string& currentLanguage() const { return current_; }

    /// The text of a key in the loaded language, or nothing.
    const std::string* text(std::string_view key) const;
    /// One whole table (nothing for an unknown code); used by the table checks.
    const Table* table(std::string_view code) const;

    /// Replaces every handler registered before with this one.
    void setLanguageChangedHandler(ChangedHandler handler);
    /// Adds a handler after those already there; returns an id to remove it with.
    ListenerId addLanguageChangedListener(ChangedHandler handler);
    void removeLanguageChangedListener(ListenerId id);
    std::size_t languageChangedListenerCount() const { return listeners_.size(); }

private:
    void loadFolder();
    void notifyChanged();

    std::string folder_;
    struct Language {
        std::string code;  // as the file name spells it
        Table table;
    };
    std::map<std::string, Language> tables_;  // by the code in lower case
    std::string current_;
    const Table* loaded_ = nullptr;
    Getenv getenv_;
    std::vector<std::pair<ListenerId, ChangedHandler>> listeners_;
    ListenerId nextListenerId_ = 1;
};

}  // namespace engine
