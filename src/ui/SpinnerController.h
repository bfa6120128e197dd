// The waiting spinner: dims the screen while the game waits for the server and, after a long
// wait, offers a button to give up waiting.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "game/Overlay.h"
#include "game/OverlayHost.h"

class SpinnerController : public engine::Component, public Overlay {
public:
    static constexpr float ABORT_AFTER_SECONDS = 20.0f;
    static constexpr float DIMMER_ALPHA = 150.0f / 255.0f;

    OverlayHost* gameController = nullptr;  // the game behind this screen
    engine::GameObject* AbortBTN = nullptr;
    bool isThisSpinnerVisible = false;
    engine::RoutineHandle abortRoutine = 0;

    /// The flag changes nothing: the spinner always waits to be hidden.
    void ShowSpinner(bool spinUntilFinishedAction);
    /// Fades out, then closes.
    void HideSpinner();
    /// Gone at once; the abort button and its pending wait go too.
    void CloseSpinner();
    void OnAbortBTNClick() { HideSpinner(); }

    bool isSpinnerVisible() const { return isThisSpinnerVisible; }
    void setSpinnerVisible(bool visible);
    bool isOverlayVisible() const override { return isThisSpinnerVisible; }

private:
    engine::Routine showAbortButtonLater();
};
