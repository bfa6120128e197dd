/*
 * Handles keyboard input for UI text fields: focusedField picks the first usable focused field in
 * scene order, and the other functions edit the field they are given, passing each new text
 * through setText.
 */
#include "render/TextEntry.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

namespace render {

engine::InputField* focusedField(engine::Scene& scene) {
    for (auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        if (auto* f = o->getComponent<engine::InputField>(); f && f->isFocused && f->isActiveAndEnabled() && f->isInteractable()) return f;
    }
    return nullptr;
}

void typeInto(engine::InputField& field, const std::string& typed) {
    std::string accepted;
    accepted.reserve(typed.size());
    for (char ch : typed) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) continue;  // control characters never go into a field
        switch (field.contentType) {
            case engine::InputField::ContentType::IntegerNumber:
                // A minus counts only as the very first character: "-5" goes whole into an empty
                // field, while "5-" leaves "5".
                if ((c >= '0' && c <= '9') || (c == '-' && field.text().empty() && accepted.empty())) accepted.push_back(ch);
                break;
            case engine::InputField::ContentType::Email:
                if (c != ' ') accepted.push_back(ch);
                break;
            default: accepted.push_back(ch);
        }
    }
    if (!accepted.empty()) field.setText(field.text() + accepted);
}

void eraseLast(engine::InputField& field) {
    std::string t = field.text();
    if (t.empty()) return;
    // Continuation bytes look like 10xxxxxx, so step back to the lead byte: for "é" (C3 A9) i goes
    // from 1 to 0.
    size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    t.erase(i);
    field.setText(t);
}

void finishTyping(engine::InputField& field) {
    if (field.isFocused) field.submit();
}

}  // namespace render
