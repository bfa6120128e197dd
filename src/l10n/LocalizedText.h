// A static screen text bound to a key: shows the key's text at once and again after every
// language switch. Screens keep one per caption, button label or tab name, and drop it
// before the texts it writes to go away.
#pragma once
#include "l10n/Translator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LocalizedText {
public:
    /// Receives the text to show (the UI text widget's setter).
    using Setter = std::function<void(const std::string&)>;

    LocalizedText(Translator& translator, std::string key, Setter setter);
    ~LocalizedText();
    LocalizedText(const LocalizedText&) = delete;
    LocalizedText& operator=(const LocalizedText&) = delete;

    /// Binds another key (a caption that changes with a mode) and shows its text at once.
    void setKey(std::string key);
    const std::string& key() const { return key_; }
    /// Writes the key's text in the loaded language.
    void refresh();

private:
    Translator& translator_;
    std::string key_;
    Setter setter_;
    engine::Localization::ListenerId listener_;
};

/// The bound texts of one screen, kept together and released together.
class LocalizedTexts {
public:
    explicit LocalizedTexts(Translator& translator) : translator_(translator) {}
    LocalizedText& bind(std::string key, LocalizedText::Setter setter);
    std::size_t size() const { return texts_.size(); }
    void clear() { texts_.clear(); }

private:
    Translator& translator_;
    std::vector<std::unique_ptr<LocalizedText>> texts_;
};
