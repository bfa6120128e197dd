// The end of a game, its records and gifts, and the continue countdown.
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "game/ContinueController.h"
#include "game/Tweens.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"

#include <algorithm>
#include <array>
#include <utility>

// Closes a finished game and settles what follows from it. GameOver stops the wheel, hides the
// ball, books play time, records and gem gifts, saves, and then starts either the continue
// countdown or the way back to the menus. The countdown runs as a routine steered by shared flags:
// isGameOver and isContinuePossible keep it alive, isContinuePaused holds it still. The remaining
// methods sell a continue for gems or offer a video for one, with the answers coming back through
// the dialogs' result method.
int GameControllerScript::gamesPlayedMilestoneGift(int gamesPlayed) {
    static constexpr std::array<std::pair<int, int>, 9> MILESTONES{{
        {10, 20},
        {25, 50},
        {50, 100},
        {100, 200},
        {250, 500},
        {500, 1000},
        {1000, 2000},
        {5000, 10000},
        {10000, 200000},
    }};
    // The count must match a row exactly: 10 games give 20 gems, 11 give 0.
    for (auto [games, gems] : MILESTONES)
        if (games == gamesPlayed) return gems;
    return 0;
}

// The gift grows by 4 gems a point and stops at 40: a score of 3 gives min(6, 20) * 2 = 12, and 10
// or 50 both give 40.
int GameControllerScript::highScoreGift(int score) { return std::min(2 * score, 20) * 2; }

void GameControllerScript::GameOver(bool runContinue, bool playGameOverSoundandParticle, bool wonStars) {
    auto& e = engine();
    isGameOver = true;
    // A game stamped at 100 s and lost at 160 s adds 60. Clearing the stamp afterwards keeps a
    // second call from adding the same stretch again.
    if (timeRestarted > 0) Settings::timePlayed += e.time().realtimeSinceStartup() - timeRestarted;
    timeRestarted = 0;
    nextWheelIdleAnimate = e.time().time() + IDLE_WHEEL_ANIMATEDELAY;
    setRotationValue(0, false);
    lastLevelValue = 0;
    stopWheelBouncing();
    stopWheelScaling();
    if (playGameOverSoundandParticle) {
        if (prefabGameOver)
            if (auto* ps = prefabGameOver->getComponent<engine::ParticleSystem>()) ps->play();
        playAudio("game", "game_over", 1.0f);
        if (circle) e.tweens().shakePosition(circle->transform(), {0.5f, 0.5f, 0.5f}, 0.5f, 30, 20, true);
    }
    if (levelUpText) levelUpText->setActive(false);
    if (playButton) playButton->setActive(true);
    showHideLollipopStick(false);
    if (ball) {
        ball->setActive(false);
        if (auto* body = ball->getComponent<engine::Rigidbody2D>()) body->setGravityScale(0);
    }
    if (lastScoreText) lastScoreText->gameObject().setActive(true);
    if (scoreText) scoreText->gameObject().setActive(false);

    bool gemsChanged = false;
    // Equalling the record earns nothing. The new record is stored last in this block, after the
    // replay has been closed and the gift worked out.
    if (scoreValue > Settings::highScoreValue) {
        endReplayWithHighScore();
        const int gift = highScoreGift(scoreValue);
        Settings::gemsValue += gift;
        gemsChanged = true;
        showAchievementInfo(formatText(tr("CODE.GAME.INFO.HIGHSCORE.GIFT"), {static_cast<long long>(gift)}), 1);
        Settings::highScoreValue = scoreValue;
    }
    if (levelValue > Settings::highLevelValue) Settings::highLevelValue = levelValue;
    if (int reward = gamesPlayedMilestoneGift(Settings::gamesPlayedValue); reward > 0) {
        Settings::gemsValue += reward;
        updateGemsText();
        showAchievementInfo(
            formatText(tr("CODE.GAME.INFO.GAMESPLAYED.GIFT"), {static_cast<long long>(reward), static_cast<long long>(reward)}), 2);
    }
    if (gemsChanged) updateGemsText();
    updateHighScoreText();
    updateGamesPlayedText();
    // Saved after the gifts and records above have changed the settings, and before any of the
    // exits below.
    Settings::saveUserResults();
    if (Settings::currentGameMode == GameMode::STORYMODE) saveStars(scoreValue);
    // A game won with stars gets neither the countdown nor the exit to the menus from here.
    if (wonStars) return;
    if (runContinue) {
        showContinue(true);
        // A continued game lost again within a second finds the last countdown still
        // waiting for its next step: it would count on beside the new one.
        if (continueRoutine) stopRoutine(continueRoutine);
        continueRoutine = startRoutine(countContinue(0));
    } else {
        startRoutine(waitAndExitToHomeScreenWithMenu(0, true));
    }
}

void GameControllerScript::showContinue(bool showhide) {
    if (continueTextObject) continueTextObject->setActive(showhide);
}

// The argument is ignored. The counter drops before it is shown, so the player sees 10 down to 0,
// each for about a second when nothing pauses it.
engine::Routine GameControllerScript::countContinue(float) {
    isContinuePossible = true;
    float counter = 11;
    for (;;) {
        if (counter <= 0 || !isGameOver || !isContinuePossible) break;
        // While paused the counter keeps its value, and the flags are looked at again every half
        // second.
        if (isContinuePaused) {
            co_await engine::waitSeconds(0.5);
            continue;
        }
        counter -= 1;
        if (continueTextObject && continueTextObject->transform().childCount() > 0)
            if (auto* t = continueTextObject->transform().child(0)->gameObject().getComponent<engine::Text>())
                t->text = tr("CODE.CONTINUE.Q") + " " + std::to_string(static_cast<int>(counter));
        if (continueTextButton) {
            // The button shrinks with the count: scale 1.4 at 10, 1.0 at 6 and 0.4 at 0.
            float s = 1.0f - 0.1f * (6.0f - counter);
            auto& t = continueTextButton->transform();
            engine().tweens().scale(t, {s, s, t.localScale().z}, 0.8f)->setEase(engine::Ease::InOutBack);
        }
        co_await engine::waitSeconds(1.0);
    }
    isContinuePossible = false;
    showContinue(false);
    // A game that is running again must not be finished by its old countdown.
    if (isGameOver) onPlayButtonClick(true);
}

// Takes a negative count to remove continues, checks no lower limit and does not save; buyContinue
// saves after calling it.
void GameControllerScript::continueAddDel(int countToAddDel) {
    Settings::bonusContinueCount += countToAddDel;
    updateContinueText();
    highlightContinues();
}

void GameControllerScript::highlightContinues() {
    if (continueImage) Tweens::animateCollectibleWithPunch(continueImage->gameObject(), 0.7f, "2001", 0);
}

void GameControllerScript::checkBallAfterAd() {
    // The ball is also inactive after GameOver, so a finished game is ruled out first.
    if (!isGameOver && ball && !ball->activeSelf()) respawnBallAgain();
}

void GameControllerScript::buyContinue(const std::string& priceTxt) {
    // The word "fornothing" makes the price 0, which an empty purse can pay; other texts cost
    // GEMS_PRICE. A balance equal to the price is enough.
    const int price = priceTxt == "fornothing" ? 0 : ContinueController::GEMS_PRICE;
    if (Settings::gemsValue < price) {
        screens().showDialog("VISIT_STORE", ModalButtonsType::YESNO,
                             formatText(tr("CODE.GAME.MODAL.NOGEMSINFO"), {2LL, static_cast<long long>(ContinueController::GEMS_PRICE)}),
                             modalResultMethod(), "");
        playAudio("voice", "voice_nogems", 1.0f);
        return;
    }
    playAudio("game", "buy_sound", 1.0f);
    Settings::gemsValue -= price;
    updateGemsText();
    continueAddDel(1);
    showNewLevelInfo(tr("CODE.GAME.INFO.GOODLUCK"), 2.0f);
    // Saved last, once both the payment and the added continue are in the settings.
    Settings::saveUserResults();
}

void GameControllerScript::askForAD(const std::string& askStore) {
    // Set before the dialog opens so that the countdown does not run out while the player decides.
    isContinuePaused = true;
    screens().showDialog("SHOW_AD", ModalButtonsType::YESNO, tr("CODE.GAME.MODAL.VIDEOREWARD"), modalResultMethod(), askStore);
}

void GameControllerScript::continueBonusClick() { askForAD("askforstore"); }

// The action becomes the dialog's id, so it decides which answer the result method gives to the
// player's choice.
void GameControllerScript::InternetForAdsIsNotAvailable(const std::string& action, const std::string& defaultMessage) {
    const std::string text = defaultMessage.empty() ? tr("GAME.MODAL.INTERNETOFF.TRYAGAIN") : defaultMessage;
    screens().showDialog(action, ModalButtonsType::YESNO, text, modalResultMethod(), "");
}
