/*
 * Looks up texts and moves the localization package between languages. The player's choice, the
 * stored code and a run override all end in switchTo, which writes the normalised code into the
 * caller's string and loads the first supported table. During an override that string holds the
 * override's code, so the player's own is set aside for saving.
 */
#include "l10n/Translator.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>

namespace {
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

Translator::Translator(engine::Localization& package, std::string& storedLanguageCode)
    : package_(package), storedLanguageCode_(storedLanguageCode) {
    package_.setLanguageChangedHandler(&Translator::OnChangeLanguage);
}

std::string Translator::Get(std::string_view stringID) const {
    const std::string* text = package_.text(stringID);
    return text ? *text : std::string();
}

std::string Translator::getSupersetCode(const std::string& langCode) { return langCode.substr(0, langCode.find('-')); }

void Translator::OnChangeLanguage(engine::Localization&) {}

void Translator::SwitchLanguage(const std::string& useLangCode) {
    runOverride_.reset();  // the player's own choice ends a --lang run's override
    switchTo(useLangCode);
}

void Translator::applyStoredLanguage(const std::string& storedCode) {
    if (!runOverride_) {
        switchTo(storedCode);
        return;
    }
    // The code just read becomes the one to save later, while the override is what gets loaded.
    storedBeforeOverride_ = storedCodeFor(storedCode);
    switchTo(*runOverride_);
}

void Translator::overrideLanguageForRun(const std::string& code) {
    // Only the first override sets the player's code aside; at a second one the stored code is
    // already the earlier override.
    if (!runOverride_) storedBeforeOverride_ = storedLanguageCode_;
    runOverride_ = code;
    switchTo(code);
}

std::string Translator::languageCodeToStore() const { return runOverride_ ? storedBeforeOverride_ : storedLanguageCode_; }

std::string Translator::storedCodeFor(const std::string& useLangCode) const {
    std::string code = lower(useLangCode);
    if (code == "sys") {
        auto device = package_.deviceCultureIfSupported();
        code = device ? device->languageCode : "en";
    }
    return code;
}

void Translator::switchTo(const std::string& useLangCode) {
    const std::string code = storedCodeFor(useLangCode);
    // The requested code is stored even if a fallback table is loaded below.
    storedLanguageCode_ = code;

    const std::string superset = getSupersetCode(code);
    // "de-AT" is tried as "de-at", then "de", then "en"; "zh-TW" as "zh-tw", then "zh-CN", then
    // "en".
    const std::string alternative = lower(superset) == "zh" ? "zh-CN" : superset;
    for (const std::string& candidate : {code, alternative, std::string("en")}) {
        if (package_.isLanguageSupported(candidate)) {
            package_.changeLanguage(candidate);
            return;
        }
    }
    engine::Log::line("localization: no string table for \"" + code + "\"" + (code == "en" ? std::string() : " nor for \"en\"") +
                      "; texts stay empty");
}
