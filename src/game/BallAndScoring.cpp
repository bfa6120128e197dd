// The waiting ball, a matching contact's score, gems and levels, and the score effects.
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/TweenShortcuts.h"
#include "game/BallComponents.h"
#include "game/LandingFlash.h"
#include "game/Tweens.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "themes/Constants.h"

#include <cmath>

namespace {
// What one ball colour needs: the tag compared with the segment's tag on contact, the end of the
// sprite's resource path after the wheel's name, and the colour of its particles.
struct BallColour {
    const char* tag;
    const char* suffix;
    engine::Color effect;
};

// Turns the number drawn in spawnBall into a colour. A wheel of two colours pairs red with white,
// so index 2 means WhiteBall there and GreenBall on larger wheels. Index 5, or a number without a
// case, also ends as white.
BallColour colourFor(int index, int wheelColours) {
    switch (index) {
        case 1: return {"RedBall", "/RedDot", Constants::colorRedBallEffect};
        case 2:
            if (wheelColours == 2) return {"WhiteBall", "/WhiteDot", Constants::colorWhiteBallEffect};
            return {"GreenBall", "/GreenDot", Constants::colorGreenBallEffect};
        case 3: return {"YellowBall", "/YellowDot", Constants::colorYellowBallEffect};
        case 4: return {"BlueBall", "/BlueDot", Constants::colorBlueBallEffect};
        default: return {"WhiteBall", "/WhiteDot", Constants::colorWhiteBallEffect};
    }
}

// Works back from the tag, because by the time a ball scores the index it was drawn with is gone.
// A tag added to colourFor needs a line here too, or its effects turn white.
engine::Color effectColourForTag(const std::string& tag) {
    if (tag == "RedBall") return Constants::colorRedBallEffect;
    if (tag == "GreenBall") return Constants::colorGreenBallEffect;
    if (tag == "YellowBall") return Constants::colorYellowBallEffect;
    if (tag == "BlueBall") return Constants::colorBlueBallEffect;
    return Constants::colorWhiteBallEffect;
}

// Plays the object's own system and those below it. The child search can return the object itself,
// so the loop skips it to avoid starting it twice.
void playParticles(engine::GameObject* obj) {
    if (!obj) return;
    if (auto* ps = obj->getComponent<engine::ParticleSystem>()) ps->play();
    std::vector<engine::ParticleSystem*> all;
    obj->getComponentsInChildren(all, false);
    for (auto* ps : all)
        if (&ps->gameObject() != obj) ps->play();
}
}  // namespace

// Prepares the one ball object for another throw: the first call builds it, later calls move it
// back to the top and show it again. It then draws a colour, sets tag, sprite and particles to
// match, and fades the sprite in. Gravity stays at 0, so the ball waits until something else drops
// it.
void GameControllerScript::spawnBall() {
    if (isGameOver) return;
    ballHeldByPause = false;  // a new ball waits; nothing held is let go
    Settings::currentColorsNumber = getCurrentWheelCollidersCount();
    const int colours = Settings::getColorsForWheelInCurrentMode();
    const int index = engine().random().range(1, colours + 1);
    auto& sc = scene();
    if (!ball) {
        if (!prefabBall) return;
        ball = &sc.instantiate(prefabBall);
        if (prefabBallDropped) {
            auto& dropped = sc.instantiate(prefabBallDropped);
            dropped.setTag("BallDroppedParticle");
            dropped.transform().setParent(&ball->transform(), false);
        }
    } else {
        if (auto* body = ball->getComponent<engine::Rigidbody2D>()) body->setGravityScale(0);
        ball->transform().setPosition({0, 7, -0.4f});
        ball->setActive(true);
    }
    if (!ballSprite)
        if (engine::Transform* t = ball->transform().find("BallSprite")) ballSprite = &t->gameObject();
    // The last fall left the sprite turned at some angle, so the spin is switched off and the
    // picture set upright.
    if (ballSprite) {
        if (auto* spin = ballSprite->getComponent<RotateBall>()) spin->turnedOn = false;
        ballSprite->transform().setLocalEulerAngles({0, 0, 0});
    }
    if (!ballSpawnAnim && prefabBallSpawn) {
        ballSpawnAnim = &sc.instantiate(prefabBallSpawn, ball->transform().position(), {0, 0, 0});
        ballSpawnAnim->transform().setParent(&ball->transform(), true);
    }
    const BallColour c = colourFor(index, colours);
    // Has to be set on each spawn, even for a repeated colour: the last contact replaced the tag
    // with "DoNotTriggerAgain", and a ball still carrying that would pass the segments without a
    // result.
    ball->setTag(c.tag);
    engine::SpriteRenderer* sprite = ballSprite ? ballSprite->getComponent<engine::SpriteRenderer>() : nullptr;
    if (sprite) sprite->sprite = engine().resources().loadSprite("PlayerThemes/Dots/" + Settings::getWheelNameInCurrentMode() + c.suffix);
    if (ballSpawnAnim)
        if (auto* ps = ballSpawnAnim->getComponent<engine::ParticleSystem>()) ps->startColor = c.effect;
    // Covers the ball built just now as well, which did not go through the reuse branch above.
    if (auto* body = ball->getComponent<engine::Rigidbody2D>()) body->setGravityScale(0);
    if (sprite) {
        auto& tw = engine().tweens();
        // The new fade takes the sprite's present alpha as its end value. A fade still running
        // must be settled first, or a half-faded alpha would become the target and the ball would
        // stay pale.
        tw.rewindTarget(sprite);
        tw.killTarget(sprite, true);
        engine::fade(tw, *sprite, sprite->color.a, 0.2f)->from(0.0f).setId("ballSpawnFade");
    }
    if (ballSpawnAnim)
        if (auto* ps = ballSpawnAnim->getComponent<engine::ParticleSystem>()) ps->play();
}

// Counts itself as pending for the length of the wait, so isBallInPlay answers true in the gap
// between two balls. The count drops before spawnBall, which may return early when the game is
// over.
engine::Routine GameControllerScript::waitAndSpawnBall(float waitFor) {
    ++pendingBallSpawns;
    co_await engine::waitSeconds(waitFor);
    --pendingBallSpawns;
    spawnBall();
}

void GameControllerScript::holdFallingBall(bool hold) {
    auto* body = ball && ball->activeInHierarchy() ? ball->getComponent<engine::Rigidbody2D>() : nullptr;
    if (hold) {
        // Gravity 0 means the ball is still waiting, so there is nothing to freeze. A second hold
        // must not get further either, as it would replace the saved velocity with zero.
        if (ballHeldByPause || !body || body->gravityScale() == 0) return;
        heldBallVelocity = body->velocity();
        body->setGravityScale(0);
        body->setVelocity({0, 0});
        ballHeldByPause = true;
        return;
    }
    // Without this check, ending a pause would drop a ball that was only waiting at the top.
    if (!ballHeldByPause) return;
    ballHeldByPause = false;
    if (!body) return;
    // Only the velocity was saved. The gravity scale comes back as a fixed 2, so a different scale
    // for falling balls has to be changed here too.
    body->setGravityScale(2);
    body->setVelocity(heldBallVelocity);
}

// A ball hidden by the wheel's centre is inactive and so no longer in play, as is one that has
// fallen to BALL_LOST_Y or below.
bool GameControllerScript::isBallInPlay() const {
    if (pendingBallSpawns > 0 || !ball) return true;  // no ball yet: the first spawn is on its way
    return ball->activeInHierarchy() && ball->transform().position().y > BALL_LOST_Y;
}

void GameControllerScript::respawnBallAgain() {
    // Done before spawnBall because that returns at once when the game is over; the ball is shown
    // even then.
    if (ball) ball->setActive(true);
    spawnBall();
}

// Each child of the collider set counts as one segment; without a set the result is 0.
int GameControllerScript::getCurrentWheelCollidersCount() const {
    return currentWheelCollider ? currentWheelCollider->transform().childCount() : 0;
}

// Runs once per matching contact. The flash comes first, while the ball is still where it landed,
// and the score rises before setLevelDifficulties, which derives level and speed from it. A plain
// hit earns 2 gems and a glow; a hit that reaches a new level earns 20 more and shows the level
// effect instead.
void GameControllerScript::increaseScore(const std::string& ballType) {
    flashWhereBallLanded(ballType);
    ++scoreValue;
    updateScoreText();
    Settings::gemsValue += 2;
    updateGemsText();
    startRoutine(waitAndSpawnBall(0.3f));
    // setLevelDifficulties overwrites levelValue, so the old one is kept for the comparison below.
    // Going from score 4 to 5 turns level 1 into 2 and takes the level-up path.
    const int levelBefore = levelValue;
    setLevelDifficulties(false);
    if (Settings::highLevelValue < levelValue) {
        Settings::highLevelValue = levelValue;
        if (highLevelText) Tweens::animateCollectibleWithPunch(highLevelText->gameObject(), 0.3f, "2002", 0);
    }
    updateLevelText();
    if (levelValue == levelBefore) {
        scoreGlow(ballType);
        return;
    }
    const std::string wheel = Settings::getWheelNameInCurrentMode();
    const engine::Prefab* effect = &prefabLevelUp;
    std::string sound = "level_up";
    if (wheel == "Planets") {
        effect = &prefabLevelUpPlanets;
        sound = "unlock_explosion";
    } else if (wheel == "Boyslife") {
        effect = &prefabLevelUpBoyslife;
        sound = "unlock_explosion";
    } else if (wheel == "Backschool")
        effect = &prefabLevelUpBackschool;
    else if (wheel == "Halloween")
        effect = &prefabLevelUpHalloween;
    else if (wheel == "Christmas")
        effect = &prefabLevelUpChristmas;
    else if (wheel == "Birthday")
        effect = &prefabLevelUpHearts;
    // A wheel whose prefab is not set loses only the picture; the sound, the gems and the message
    // still follow.
    if (*effect && circle) {
        auto& fx = scene().instantiate(*effect, circle->transform().position(), {0, 0, 0});
        playParticles(&fx);
    }
    playAudio("game", sound, 1.0f);
    // The amount is repeated as 20LL in the message below, so both must change together.
    Settings::gemsValue += 20;
    updateGemsText();
    showAchievementInfo(formatText(tr("CODE.GAME.INFO.LEVEL.GIFT"), {20LL}), 0);
}

void GameControllerScript::flashWhereBallLanded(const std::string& ballType) {
    if (!landingFlash || !ball || !myCircle) return;
    // The ball's lowest point, where it met the band.
    engine::Vec3 at = ball->transform().position();
    // The radius is in the ball's own units and needs the world scale: radius 0.5 at scale 2 puts
    // the point 1 below the centre. The absolute value keeps a mirrored ball from moving it
    // upwards.
    if (auto* collider = ball->getComponent<engine::CircleCollider2D>())
        at.y -= collider->radius * std::fabs(ball->transform().lossyScale().y);
    at.z = myCircle->position().z - 0.5f;
    landingFlash->flashAt(*myCircle, at, effectColourForTag(ballType));
}

// Returns the field itself by reference, so that scoreGlow can store a new instance in it, and
// hands back the matching prefab through the second parameter. Wheels not named here share the
// plain effect.
engine::GameObject*& GameControllerScript::scoreEffectCacheFor(const std::string& wheel, const engine::Prefab*& prefab) {
    if (wheel == "Hearts") {
        prefab = &prefabBallScoredHearts;
        return prefabHeartsParticle;
    }
    if (wheel == "Birthday") {
        prefab = &prefabBallScoredBirthday;
        return prefabBirthdayParticle;
    }
    if (wheel == "Summertime") {
        prefab = &prefabBallScoredSummertime;
        return prefabSummertimeParticle;
    }
    if (wheel == "Backschool") {
        prefab = &prefabBallScoredBackschool;
        return prefabBackschoolParticle;
    }
    prefab = &prefabBallScored;
    return prefabBallsParticle;
}

void GameControllerScript::scoreGlow(const std::string& ballType) {
    const std::string wheel = Settings::getWheelNameInCurrentMode();
    const engine::Prefab* prefab = nullptr;
    engine::GameObject*& cache = scoreEffectCacheFor(wheel, prefab);
    // Each effect is built on first use and replayed afterwards. When effectClone is null, a new
    // one is built even if the field already holds an instance.
    if ((!effectClone || !cache) && *prefab && circle)
        cache = &scene().instantiate(*prefab, circle->transform().position(), circle->transform().eulerAngles());
    effectClone = cache;
    std::string sound = "ball_scored";
    // The summertime and Backschool effects keep their own colours; the others take the ball's.
    // The null test matters, since two null pointers would otherwise compare equal and choose the
    // water sound.
    if (effectClone && effectClone == prefabSummertimeParticle) {
        sound = "ball_scored_water";
    } else if (wheel == "Backschool") {
        sound = "ball_scored_backschool";
    } else if (effectClone) {
        const engine::Color c = effectColourForTag(ballType);
        if (auto* ps = effectClone->getComponent<engine::ParticleSystem>()) ps->startColor = c;
        setColorForSubParticleInSpecial(c, effectClone);
    }
    playAudio("ball", sound, 1.0f);
    playParticles(effectClone);
}

// Tints only the systems whose object bears one of the four names, so the other parts of a themed
// effect keep their colours. Calls from scoreGlow have an effect only for Hearts and Birthday.
void GameControllerScript::setColorForSubParticleInSpecial(engine::Color startClr, engine::GameObject* parentParticle) {
    const std::string wheel = Settings::getWheelNameInCurrentMode();
    if (!parentParticle || (wheel != "Hearts" && wheel != "Birthday" && wheel != "Summertime" && wheel != "Backschool")) return;
    std::vector<engine::ParticleSystem*> all;
    parentParticle->getComponentsInChildren(all, true);
    for (auto* ps : all) {
        const std::string& n = ps->gameObject().name();
        if (n == "Hearts" || n == "Birthday" || n == "Summertime" || n == "Backschool") ps->startColor = startClr;
    }
}

// From 40 points the integer division adds 100 for every full 20 points: 59 gives 300, 60 gives
// 400 and 85 gives 500. There is no upper limit.
float GameControllerScript::speedForScore(int s) {
    if (s < 10) return 150;
    if (s < 20) return 200;
    if (s < 40) return 250;
    return 300.0f + 100.0f * static_cast<float>((s - 40) / 20);
}

void GameControllerScript::setLevelDifficulties(bool restartedFromContinue) {
    levelValue = scoreValue / 5 + 1;
    setRotationValue(speedForScore(scoreValue), restartedFromContinue);
    // The speed is set on every call, but the wheel's movement changes only with the level, so
    // hits within a level do not restart it.
    if (levelValue == lastLevelValue) return;
    lastLevelValue = levelValue;
    // From score 100 on, the wheel keeps what level 20 gave it, the bouncing, and only the speed
    // still grows.
    if (levelValue > 20) return;
    const bool messageFree = !(levelUpText && levelUpText->activeSelf()) && !restartedFromContinue;
    // The levels repeat in fours: 1, 5, 9 start the big ball, 2, 6, 10 scale the wheel, 3, 7, 11
    // do neither, and 4, 8, 12 bounce it. Level 1 at score 0 is the start of a game, so it shows
    // no message.
    switch ((levelValue - 1) % 4) {
        case 0:
            stopWheelBouncing();
            stopWheelScaling();
            startBigBall();
            if (messageFree && scoreValue != 0) showNewLevelInfo(tr("GUI.LEVELUP"), 2.0f);
            break;
        case 1:
            stopWheelBouncing();
            stopWheelScaling();
            startWheelScaling();
            if (messageFree) showNewLevelInfo(tr("GUI.LEVELUP"), 2.0f);
            break;
        case 2:
            stopWheelBouncing();
            stopWheelScaling();
            if (messageFree) showNewLevelInfo(tr("GUI.LEVELUP"), 2.0f);
            break;
        default:
            stopWheelScaling();
            startWheelBouncing();
            if (messageFree) showNewLevelInfo(tr("GUI.LEVELUP"), 2.0f);
            break;
    }
}
