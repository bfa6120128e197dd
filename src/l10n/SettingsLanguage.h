// The translator's place in the player state: the chosen code is Settings::currentLangCode
// (build the translator on it), and reading the player state switches to the stored code.
#pragma once
#include "l10n/Translator.h"

/// After this, reading the player state calls translator.applyStoredLanguage(stored code).
/// The translator must have been built on Settings::currentLangCode.
void attachTranslatorToSettings(Translator& translator);
