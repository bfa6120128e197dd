// The game's way to its texts: a lookup by key in the loaded language, and the language
// switch that falls back from a region to its language and then to English and remembers
// the player's choice.
//
// One Translator is owned by the application next to the localization package; screens get
// a reference to it where they are assembled (like any other scene reference).
#pragma once
#include "engine/Localization.h"

#include <optional>
#include <string>
#include <string_view>

class Translator {
public:
    /// `storedLanguageCode` is where the chosen code lives (the player state's
    /// currentLangCode). Becomes the package's language-changed handler, replacing any
    /// handler set before; screen texts registered afterwards follow every switch.
    Translator(engine::Localization& package, std::string& storedLanguageCode);
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    /// The text of `stringID` in the loaded language; a missing key gives no text ("").
    std::string Get(std::string_view stringID) const;

    /// "SYS" takes the device's language (or "en"); the code, in lower case, is stored; then
    /// it loads the code, else its superset ("zh" means "zh-CN"), else "en".
    void SwitchLanguage(const std::string& useLangCode);

    /// The part before the first "-", or the whole code.
    static std::string getSupersetCode(const std::string& langCode);

    /// The package's language-changed notification; there is nothing to do here.
    static void OnChangeLanguage(engine::Localization& thisLanguageManager);

    /// The start-up switch to the stored code, once the player state is read. Same as
    /// SwitchLanguage, except that a --lang override given earlier stays in force.
    void applyStoredLanguage(const std::string& storedCode);

    /// --lang CODE: switches to CODE for this run only. The stored code follows (voices and
    /// greetings read it) but languageCodeToStore() keeps the player's own choice, until the
    /// player picks a language in the settings.
    void overrideLanguageForRun(const std::string& code);
    /// The code the player state should write: the stored one, or during a --lang run the
    /// one stored before it.
    std::string languageCodeToStore() const;

    /// The code of the table loaded now ("de" for a request of "de-AT"), empty if none.
    const std::string& loadedLanguage() const { return package_.currentLanguage(); }
    engine::Localization& package() { return package_; }

private:
    /// The code to store for a request: in lower case, "sys" resolved to the device's.
    std::string storedCodeFor(const std::string& useLangCode) const;
    void switchTo(const std::string& useLangCode);

    engine::Localization& package_;
    std::string& storedLanguageCode_;
    std::optional<std::string> runOverride_;  // the --lang code while it is in force
    std::string storedBeforeOverride_;
};
