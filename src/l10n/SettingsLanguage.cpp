/*
 * Hooks the translator into Settings by reference, so it must outlive that hook.
 */
#include "l10n/SettingsLanguage.h"

#include "progress/Settings.h"

void attachTranslatorToSettings(Translator& translator) {
    Settings::applyLanguage = [&translator](const std::string& storedCode) { translator.applyStoredLanguage(storedCode); };
}
