/*
 * Keeps a text in step with the language: construction registers a listener with the localization
 * package and writes the text once, and each later notice looks the key up again. The listener
 * captures this object's address, so the destructor has to remove it.
 */
#include "l10n/LocalizedText.h"

LocalizedText::LocalizedText(Translator& translator, std::string key, Setter setter)
    : translator_(translator), key_(std::move(key)), setter_(std::move(setter)) {
    listener_ = translator_.package().addLanguageChangedListener([this](engine::Localization&) { refresh(); });
    refresh();
}

LocalizedText::~LocalizedText() { translator_.package().removeLanguageChangedListener(listener_); }

void LocalizedText::setKey(std::string key) {
    key_ = std::move(key);
    refresh();
}

void LocalizedText::refresh() {
    if (setter_) setter_(translator_.Get(key_));
}

LocalizedText& LocalizedTexts::bind(std::string key, LocalizedText::Setter setter) {
    texts_.push_back(std::make_unique<LocalizedText>(translator_, std::move(key), std::move(setter)));
    return *texts_.back();
}
