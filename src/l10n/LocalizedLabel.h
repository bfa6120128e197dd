// The scene form of a bound text: a component on a text's object that keeps its Text
// showing a key in the current language, and lets go of the language notices when the
// object is destroyed.
#pragma once
#include "engine/Component.h"
#include "l10n/LocalizedText.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
}

class LocalizedLabel : public engine::Component {
public:
    /// Adds the label to `textObject` (which carries an engine::Text) and shows the key at once.
    static LocalizedLabel& bind(engine::GameObject& textObject, Translator& translator, std::string key);

    void setKey(std::string key) { text_->setKey(std::move(key)); }
    const std::string& key() const { return text_->key(); }

private:
    std::unique_ptr<LocalizedText> text_;
};
