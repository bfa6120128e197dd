/*
 * Plays the game by predicting which wheel colour will be under the ball when it lands, and taps
 * when that colour is the ball's own. A press made before the engine frame is released after it,
 * so both calls must surround the same frame; tapping_ links them. The same prediction answers
 * outside questions about a tap without making one.
 */
#include "app/AutoplayBot.h"

#include "engine/Physics2D.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"
#include "themes/WheelCatalog.h"

#include <cmath>

namespace {
constexpr float BALL_RADIUS = 0.28f;
// The bot only throws a ball whose own gravity scale is still 0, so the falling value cannot be
// read from the body and is kept here.
constexpr float GRAVITY_SCALE = 2.0f;
}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& engine, double missRate) : engine_(engine), missRate_(missRate) {}

GameControllerScript* AutoplayBot::controller() const {
    auto* obj = engine_.scene().findWithTag("GameController");
    return obj ? obj->getComponent<GameControllerScript>() : nullptr;
}

// Counts how many of three landing angles carry the ball's tag, 0 to 3. It gives -1 when nothing
// can be predicted, which keeps tapWouldMiss from taking a missing ball or wheel for a sure miss.
int AutoplayBot::landingMatches(GameControllerScript& c, float marginDeg, float leadSeconds) const {
    if (!c.ball || !c.myCircle) return -1;
    const WheelDescription* wheel = WheelCatalog::find(Settings::getWheelNameInCurrentMode(), Settings::getColorsForWheelInCurrentMode());
    if (!wheel) return -1;
    const engine::Transform& w = *c.myCircle;
    const float scale = std::fabs(w.lossyScale().y);  // the wheel's size and its animation
    const float top = w.position().y + wheel->outerRadius * scale;
    const float drop = c.ball->transform().position().y - BALL_RADIUS - top;
    if (drop <= 0) return -1;
    // The tap is read this frame and the ball starts falling with the next physics step.
    const float fall = std::sqrt(2 * drop / (GRAVITY_SCALE * -engine::Physics2D::GRAVITY)) + 1.0f / 60.0f;
    const float turned = w.localEulerAngles().z + c.rotationAngle * (fall + leadSeconds);
    const std::string tag = c.ball->tag();
    int matches = 0;
    // With turned at 100 and a margin of 9, the angles are 91, 100 and 109. Demanding all three
    // avoids throws close to a colour border.
    for (float off : {-marginDeg, 0.0f, marginDeg}) {
        const float local = WheelCatalog::angleUnderBall(turned + off);
        if (WheelCatalog::tagForIndex(wheel->colorIndexAt(local), wheel->colors) == tag) ++matches;
    }
    return matches;
}

bool AutoplayBot::wouldScore(GameControllerScript& c, float marginDeg) const { return landingMatches(c, marginDeg, 0) == 3; }

bool AutoplayBot::tapWouldScore(float marginDeg, float leadSeconds) const {
    GameControllerScript* c = controller();
    return c && !c->isGameOver && landingMatches(*c, marginDeg, leadSeconds) == 3;
}

// Not the opposite of tapWouldScore: with one or two matches both are false.
bool AutoplayBot::tapWouldMiss(float marginDeg, float leadSeconds) const {
    GameControllerScript* c = controller();
    return c && !c->isGameOver && landingMatches(*c, marginDeg, leadSeconds) == 0;
}

void AutoplayBot::beforeFrame() {
    GameControllerScript* c = controller();
    if (!c) return;
    const double now = engine_.time().timePrecise();
    if (c->isGameOver) {
        // A second after a loss (or on the home screen) the bot presses play.
        if (lostAt_ < 0) lostAt_ = now;
        if (now - lostAt_ >= 1.0) {
            // A negative value means no wait is running, so a press that does not start a game is
            // tried again a full second later.
            lostAt_ = -1;
            if (c->playButton && c->playButton->activeInHierarchy() && Settings::currentGameMode == GameMode::FREEPLAY)
                c->onPlayButtonClick(false);
            else
                c->restartInFreeplayMode();
        }
        return;
    }
    lostAt_ = -1;
    if (tapping_ || now < nextDecision_ || !c->ball || !c->ball->activeInHierarchy()) return;
    auto* body = c->ball->getComponent<engine::Rigidbody2D>();
    // A ball with gravity is already falling, and before nextFire it is too early to throw.
    if (!body || body->gravityScale() != 0 || now <= c->nextFire) return;
    // A careless tap, whatever is under the ball, about `missRate` of the throws.
    // Asked only when it may miss, so a careful bot leaves the game's random numbers alone.
    const bool careless = missRate_ > 0 && engine_.random().value() < missRate_ / 30.0;
    // A missRate_ of 0.3 needs a draw below 0.01, made anew in each waiting frame. A careless tap
    // skips the prediction, so it may still score.
    if (!careless && !wouldScore(*c, 9.0f)) return;
    engine_.input().pressPointer({engine_.screen().width * 0.5f, engine_.screen().height * 0.5f});
    tapping_ = true;
    ++taps_;
    nextDecision_ = now + 0.2;
}

void AutoplayBot::afterFrame() {
    if (!tapping_) return;
    engine_.input().releasePointer(engine_.input().pointerPosition());
    tapping_ = false;
}
