#include "l10n/LocalizedLabel.h"

#include "engine/GameObject.h"
#include "engine/UI.h"

LocalizedLabel& LocalizedLabel::bind(engine::GameObject& textObject, Translator& translator, std::string key) {
    auto& label = textObject.addComponent<LocalizedLabel>();
    // The Text is looked up at every write, so a label added before its Text still works.
    label.text_ = std::make_unique<LocalizedText>(translator, std::move(key), [&textObject](const std::string& s) {
        if (auto* text = textObject.getComponent<engine::Text>()) text->text = s;
    });
    return label;
}
