// The frame step after the back key, wheel loading, speed and the wheel's animations.
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/TweenShortcuts.h"
#include "game/BallComponents.h"
#include "game/ReplayRecorder.h"
#include "game/Tweens.h"
#include "game/WheelScales.h"
#include "progress/Settings.h"
#include "themes/Constants.h"

#include <string>

// One frame of the game, as a chain of early returns: the back key is handled in every state, a
// pause stops the rest, a finished game only replays the idle highlight, and a running game turns
// the wheel before it looks at the tap. A tap that is refused therefore never holds up the
// rotation.
void GameControllerScript::frameStep() {
    auto& e = engine();
    if (replayRecorder && replayRecorder->recording()) replayFrameStepped_ = replayRecorder->currentFrame() + 1;
    // Counts on through a pause, so it can be well above 1 when play resumes; the loop further
    // down takes the whole seconds off, 3.4 becoming 0.4.
    timer += e.time().deltaTime();
    // While a game runs the press key is the tap: a vanished focus is not handed on.
    e.events().setAutoFocus(isGameOver || isGamePaused);
    handleBackKey();
    // Contacts are ignored while paused: a falling ball waits in the air and falls on after.
    holdFallingBall(isGamePaused && !isGameOver);
    if (isGamePaused) return;
    const float now = e.time().time();
    if (isGameOver) {
        if (now > nextWheelIdleAnimate) {
            nextWheelIdleAnimate = now + IDLE_WHEEL_ANIMATEDELAY;
            highlightWheel(1.0f);
        }
        return;
    }
    // A ball that still slipped through uncounted (its contact came in the frame the pause
    // began) is replaced: the game goes on instead of waiting for ever.
    if (!isBallInPlay()) {
        // The old ball is switched off first, so that two are not in play once the new one is
        // spawned.
        if (ball) ball->setActive(false);
        spawnBall();
    }
    // Fifty points end a story level. The routine then waits a second and makes the same call as
    // the play button on the hub.
    if (Settings::currentGameMode == GameMode::STORYMODE && scoreValue >= 50) {
        GameOver(false, false, true);
        startRoutine(PlayFireworksForPefrect());
    }
    while (timer > 1.0f) timer -= 1.0f;
    // The step is scaled by the frame's time, so the wheel turns at the same speed at any frame
    // rate: rotationAngle degrees in every ROTATE_TIME seconds.
    if (timer < 1.0f && myCircle) myCircle->rotate({0, 0, 1}, e.time().deltaTime() * rotationAngle / ROTATE_TIME, engine::Space::Self);

    auto& in = e.input();
    if (!in.pointerHeld() && !in.spaceDown()) return;
    // A held pointer gets this far on every frame; the time test is what spaces the attempts by
    // fireRate.
    if (!(now > nextFire)) return;
    // The raycast allocates, so it only runs for a tap that passed the time test. Only the
    // pointer's own tap can be meant for the UI under it; the key's tap is never there.
    if (in.pointerHeld() && e.events().currentSelected() && IsPointerOverUIObject()) return;
    // Set before the ball is checked, so a tap made while the ball is already falling also uses up
    // the delay.
    nextFire = now + fireRate;
    if (!ball) return;
    auto* body = ball->getComponent<engine::Rigidbody2D>();
    // Zero gravity marks a ball still waiting at the top. Any other value means it was already
    // dropped, and the tap must not drop it again.
    if (!body || body->gravityScale() != 0) return;
    engine::GameObject* dropped = e.scene().findWithTag("BallDroppedParticle");
    if (!dropped) return;
    if (auto* ps = dropped->getComponent<engine::ParticleSystem>()) ps->play();
    playAudio("ball", "ball_dropped", 1.0f);
    // Starts the fall and, through the gravity test above, closes this ball to further taps.
    body->setGravityScale(2);
    if (ballSprite)
        if (auto* spin = ballSprite->getComponent<RotateBall>()) spin->turnedOn = true;
}

engine::Routine GameControllerScript::PlayFireworksForPefrect() {
    co_await engine::waitSeconds(1.0);
    onPlayButtonClick(false);
}

// Dresses the wheel for a colour count and a theme. Both names are built from the arguments and
// must match the resources exactly: 4 and "Pizza" load "PlayerThemes/Wheels/4 colors/Pizza/Wheel"
// and look for the collider prefab "4 colors Pizza".
void GameControllerScript::loadWheelTheme(int colors, const std::string& wheelType) {
    auto& res = engine().resources();
    const std::string count = std::to_string(colors);
    if (circle)
        if (auto* r = circle->getComponent<engine::SpriteRenderer>())
            r->sprite = res.loadSprite("PlayerThemes/Wheels/" + count + " colors/" + wheelType + "/Wheel");
    if (playButton)
        if (auto* img = playButton->getComponent<engine::Image>()) img->sprite = res.loadSprite("PlayerThemes/PlayButtons/" + wheelType);
    if (myCircle)
        if (auto* r = myCircle->gameObject().getComponent<engine::SpriteRenderer>()) {
            auto& tw = engine().tweens();
            // The new fade ends at the alpha read from the sprite just below, so a fade still
            // running is ended first; otherwise its half-way alpha could become the final one.
            tw.rewindTarget(r);
            tw.killTarget(r, true);
            engine::fade(tw, *r, r->color.a, 0.5f)->from(0.0f);
        }
    // Cleared before the search: if no prefab has the wanted name, the pointer is null and does
    // not point at a destroyed collider.
    if (currentWheelCollider) {
        scene().destroy(*currentWheelCollider);
        currentWheelCollider = nullptr;
    }
    const std::string wanted = count + " colors " + wheelType;
    for (const auto& prefab : wheelColliders) {
        if (prefab.name != wanted) continue;
        if (circle) currentWheelCollider = &scene().instantiate(prefab, circle->transform(), false);
        break;
    }
    if (scoreText) scoreText->color = isBrightTheme(wheelType) ? Constants::colorForLightBG : Constants::colorForDarkBG;
}

// The comparison is exact and case-sensitive; a name not listed here counts as dark and gets the
// light-on-dark score colour.
bool GameControllerScript::isBrightTheme(const std::string& themeName) {
    return themeName == "Pizza" || themeName == "Leaves" || themeName == "Lollipop" || themeName == "Backschool";
}

// Announces a speed-up only for a real change: not for 150 or 0, not for the speed already set and
// not after a continue. The test has to come before the assignment, which would make the values
// equal. The figure shown drops the fraction, so 187.5 reads 187.
void GameControllerScript::setRotationValue(float newValue, bool restartedFromContinue) {
    if (newValue != 150 && newValue != 0 && newValue != rotationAngle && !restartedFromContinue)
        showNewLevelInfo(tr("CODE.GAME.INFO.SPEEDUP"), 2.0f);
    rotationAngle = newValue;
    if (speedValueText) speedValueText->text = std::to_string(static_cast<int>(newValue));
}

void GameControllerScript::highlightWheel(float delayed) {
    if (circle) Tweens::animateCollectibleWithPunch(*circle, WheelScales::IDLE_PUNCH, "3000", delayed);
}

void GameControllerScript::startBigBall() {
    if (!myCircle) return;
    auto& tw = engine().tweens();
    // Takes every tween off the wheel first, a pulse or bounce included, so that none of them
    // works against the growth.
    tw.killTarget(myCircle, false);
    tw.scale(*myCircle, {WheelScales::GROWN, WheelScales::GROWN, 0}, 0.5f)->setEase(engine::Ease::OutSine).setId("whellScaleToX");
}

// Swings between the current scale and the peak without end; stopWheelScaling finds it by its id,
// so the two strings must stay the same.
void GameControllerScript::startWheelScaling() {
    if (!myCircle) return;
    engine()
        .tweens()
        .scale(*myCircle, {WheelScales::PULSE_PEAK, WheelScales::PULSE_PEAK, 0}, 0.5f)
        ->setDelay(0.6f)
        .setEase(engine::Ease::OutSine)
        .setLoops(-1, engine::LoopType::Yoyo)
        .setId("whellScalingAnim");
}

void GameControllerScript::stopWheelScaling() {
    if (!myCircle) return;
    auto& tw = engine().tweens();
    tw.kill("whellScalingAnim", false);
    // The killed pulse leaves the wheel at whatever scale it had reached, so it is eased back from
    // there and does not jump.
    tw.scale(*myCircle, {WheelScales::RESTING, WheelScales::RESTING, 0}, 0.5f)->setEase(engine::Ease::OutSine);
}

void GameControllerScript::startWheelBouncing() {
    if (!myCircle) return;
    // An earlier bounce is rewound and removed first. Without that, the new one would start from a
    // height in mid-bounce and swing around the wrong place.
    stopWheelBouncing();
    engine()
        .tweens()
        .localMoveY(*myCircle, WheelScales::BOUNCE_HEIGHT, 0.35f)
        ->setEase(engine::Ease::OutSine)
        .setLoops(-1, engine::LoopType::Yoyo)
        .setId("whellBouncingAnim");
}

void GameControllerScript::stopWheelBouncing() {
    auto& tw = engine().tweens();
    // Rewinding must come before the kill: once the tween is gone, nothing remembers the height
    // the wheel started from.
    tw.rewind("whellBouncingAnim");
    tw.kill("whellBouncingAnim", false);
}

void GameControllerScript::resetWheelScaleNOW() {
    auto& tw = engine().tweens();
    tw.rewind("whellScaleToX");
    tw.rewind("whellScaleToY");
    tw.kill("whellScaleToX", true);
    tw.kill("whellScaleToY", true);
}

// Asking to show the stick is not enough: it appears only with the two wheels that have one, and
// any other wheel hides it.
void GameControllerScript::showHideLollipopStick(bool showIt) {
    engine::GameObject* stick = scene().findWithTag("LollipopStick");
    if (!stick) return;
    auto* r = stick->getComponent<engine::SpriteRenderer>();
    if (!r) return;
    const std::string wheel = Settings::getWheelNameInCurrentMode();
    if (showIt && (wheel == "Lollipop" || wheel == "Summertime")) {
        r->setEnabled(true);
        engine::Vec3 s = stick->transform().localScale();
        // Written for both wheels, so a stick narrowed to half for Summertime gets its full width
        // back for Lollipop.
        s.x = wheel == "Summertime" ? 0.5f : 1.0f;
        stick->transform().setLocalScale(s);
    } else {
        r->setEnabled(false);
    }
}

bool GameControllerScript::IsPointerOverUIObject() const {
    auto& e = const_cast<GameControllerScript*>(this)->engine();
    return e.events().isPointerOverUI(e.input().pointerPosition());
}

// Polls twice a second for as long as the routine runs, so a resize is picked up within about half
// a second. Only the width is compared; a change of height alone does not rescale the background.
engine::Routine GameControllerScript::CheckForResizedScreen() {
    lastWidth = engine().screen().width;
    for (;;) {
        if (engine().screen().width != lastWidth) {
            rescaleBackground();
            lastWidth = engine().screen().width;
        }
        co_await engine::waitSeconds(0.5);
    }
}
