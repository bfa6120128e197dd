/*
 * Turns the screens' active states into the group's alpha and input switches, once per frame.
 */
#include "ui/HiddenWhileShown.h"

#include "engine/UI.h"

bool HiddenWhileShown::covered() const {
    for (const engine::GameObject* s : screens)
        if (s && s->activeInHierarchy()) return true;
    return false;
}

void HiddenWhileShown::awake() {
    // A group already on the object is used too, and apply then overwrites its alpha.
    group_ = gameObject().getComponent<engine::CanvasGroup>();
    if (!group_) group_ = &gameObject().addComponent<engine::CanvasGroup>();
}

void HiddenWhileShown::update() { apply(); }

void HiddenWhileShown::apply() {
    if (!group_) return;
    const bool hide = covered();
    group_->alpha = hide ? 0.0f : 1.0f;
    group_->interactable = !hide;
    group_->blocksRaycasts = !hide;
}
