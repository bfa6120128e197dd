/*
 * Shows and hides the waiting overlay with fades and keeps the game told of its visibility.
 * ShowSpinner activates the object, fades in and starts the wait for the abort button. HideSpinner
 * fades out and ends in CloseSpinner, which resets the button, the flag and the wait. The spinner
 * counts as visible until that close, not just until the fade-out begins.
 */
#include "ui/SpinnerController.h"

#include "engine/Engine.h"
#include "engine/TweenShortcuts.h"

namespace {
// The graphic is the spinner's first child, so the order of children in the scene matters.
engine::GameObject* graphicOf(engine::GameObject& spinner) {
    return spinner.transform().childCount() > 0 ? &spinner.transform().child(0)->gameObject() : nullptr;
}
}  // namespace

void SpinnerController::setSpinnerVisible(bool visible) {
    isThisSpinnerVisible = visible;
    if (gameController) gameController->overlayVisibilityChanged(visible);
}

void SpinnerController::ShowSpinner(bool) {
    gameObject().setActive(true);
    setSpinnerVisible(true);
    auto& tw = engine().tweens();
    if (auto* dimmer = gameObject().getComponent<engine::Image>()) {
        tw.killTarget(dimmer, false);
        dimmer->color.a = DIMMER_ALPHA;
        engine::fade(tw, *dimmer, DIMMER_ALPHA, 0.3f)->from(0.0f);
    }
    if (engine::GameObject* graphic = graphicOf(gameObject()))
        if (auto* group = graphic->getComponent<engine::CanvasGroup>()) {
            // A fade-out still running on this group would end in CloseSpinner and take the new
            // showing away, so it is dropped first.
            tw.killTarget(group, false);
            group->alpha = 1;
            engine::fade(tw, *group, 1.0f, 0.5f)->from(0.0f);
        }
    // A second showing starts the 20 seconds anew.
    if (abortRoutine) stopRoutine(abortRoutine);
    abortRoutine = startRoutine(showAbortButtonLater());
}

engine::Routine SpinnerController::showAbortButtonLater() {
    co_await engine::waitSeconds(ABORT_AFTER_SECONDS);
    if (AbortBTN) AbortBTN->setActive(true);
}

void SpinnerController::HideSpinner() {
    // Nothing is on show to fade, so the state is settled at once.
    if (!gameObject().activeSelf()) {
        CloseSpinner();
        return;
    }
    auto& tw = engine().tweens();
    if (auto* dimmer = gameObject().getComponent<engine::Image>()) {
        tw.killTarget(dimmer, false);
        engine::fade(tw, *dimmer, 0.0f, 0.5f);
    }
    engine::GameObject* graphic = graphicOf(gameObject());
    auto* group = graphic ? graphic->getComponent<engine::CanvasGroup>() : nullptr;
    // The graphic's fade is what triggers the close; without a group there is no end to wait for.
    if (!group) {
        CloseSpinner();
        return;
    }
    tw.killTarget(group, false);
    engine::fade(tw, *group, 0.0f, 0.5f)->onComplete([this] { CloseSpinner(); });
}

void SpinnerController::CloseSpinner() {
    if (AbortBTN) AbortBTN->setActive(false);
    setSpinnerVisible(false);
    gameObject().setActive(false);
    // Without this the button would still appear 20 seconds after the showing, on a spinner
    // already closed. The zeroed handle tells ShowSpinner that no wait is pending.
    if (abortRoutine) {
        stopRoutine(abortRoutine);
        abortRoutine = 0;
    }
}
