#include "engine/Widgets.h"

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Utf8.h"

#include <algorithm>

namespace engine {

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject().getComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

void Button::click() {
    if (!isInteractable() || !isActiveAndEnabled()) return;
    ++clicks_;
    // A listener may add or remove listeners.
    auto listeners = onClick_;
    for (auto& f : listeners) f();
}

void Toggle::setGraphic(GameObject* graphic) {
    graphic_ = graphic;
    showGraphic();
}

void Toggle::showGraphic() const {
    if (graphic_) graphic_->setActive(isOn_);
}

void Toggle::setIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    // Quiet changes too: what is on must always be seen.
    showGraphic();
    if (!notify) return;
    auto listeners = onValueChanged_;
    for (auto& f : listeners) f(on);
}

void Slider::setValue(float v, bool notify) {
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    value_ = v;
    if (!notify) return;
    auto listeners = onValueChanged_;
    for (auto& f : listeners) f(v);
}

void InputField::setText(const std::string& t) {
    std::string next = characterLimit > 0 && codePoints(t) > static_cast<size_t>(characterLimit)
                           ? firstCodePoints(t, static_cast<size_t>(characterLimit))
                           : t;
    const bool changed = next != text_;
    text_ = std::move(next);
    if (textComponent) textComponent->text = displayText();
    if (!changed) return;
    // A listener may set the text again (a filter): it sees the new value, and the call
    // that changes nothing more ends there.
    auto listeners = onValueChanged_;
    for (auto& f : listeners) f(text_);
}

std::string InputField::displayText() const {
    if (contentType == ContentType::Password) return std::string(codePoints(text_), '*');
    return text_;
}

void InputField::submit() {
    isFocused = false;
    auto listeners = onEndEdit_;
    for (auto& f : listeners) f(text_);
}

}  // namespace engine
