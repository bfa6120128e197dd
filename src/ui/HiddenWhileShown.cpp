#include "ui/HiddenWhileShown.h"

#include "engine/UI.h"

bool HiddenWhileShown::covered() const {
    for (const engine::GameObject* s : screens)
        if (s && s->activeInHierarchy()) return true;
    return false;
}

void HiddenWhileShown::awake() {
    if (!gameObject().getComponent<engine::CanvasGroup>()) gameObject().addComponent<engine::CanvasGroup>();
}

void HiddenWhileShown::update() { apply(); }

void HiddenWhileShown::apply() {
    auto* group = gameObject().getComponent<engine::CanvasGroup>();
    if (!group) return;
    const bool hide = covered();
    group->alpha = hide ? 0.0f : 1.0f;
    group->interactable = !hide;
    group->blocksRaycasts = !hide;
}
