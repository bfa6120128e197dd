// Opening and closing the results screen, its stars and awards. The timed reveal of the
// greeting, counters, buttons and bottom line is in WonStarsReveal.cpp.
#include "ui/WonStarsScreen.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "game/GameControllerScript.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"

namespace {
constexpr engine::Color UNEARNED_STAR{0, 0, 0, 150.0f / 255.0f};
// One start delay per star, indexed like the stars array, so the stars land one after another.
constexpr float STAR_DELAYS[] = {0.0f, 0.5f, 1.0f};
constexpr float STAR_SCALE_SECONDS = 0.4f, STAR_TURN_SECONDS = 0.5f, STAR_START_SCALE = 5, STAR_START_TURN = 180;
}  // namespace

// Tests the highest threshold first, so each later line can rely on the score being below the one
// before. The last number is the greeting's delay and equals the last star's start plus its turn:
// for three stars 1.0 + 0.5 = 1.5 s, for two 0.5 + 0.5 = 1.0 s. Change it together with the star
// timings. The consolation flag matters only below one star.
WonStarsScreen::Grade WonStarsScreen::gradeFor(int score, bool consolation) {
    if (score >= THREE_STARS_SCORE) return {3, "CODE.RESULTS.PERFECT", "voice_perfect", 200, 3, 1.5f};
    if (score >= TWO_STARS_SCORE) return {2, "CODE.RESULTS.MARVELOUS", "voice_marvelous", 150, 2, 1.0f};
    if (score >= ONE_STAR_SCORE) return {1, "CODE.RESULTS.YOUWIN", "voice_youwin", 100, 1, 0.5f};
    if (consolation) return {0, "CODE.RESULTS.DONTWORRY", "voice_dontworry", 0, 0, 0.0f};
    return {0, "CODE.RESULTS.TRYAGAIN", "voice_tryagain", 0, 0, 0.0f};
}

std::string WonStarsScreen::tr(const std::string& key) const { return gameController ? gameController->tr(key) : std::string(); }

void WonStarsScreen::playGameSound(const std::string& name) {
    if (gameController) gameController->playAudio("game", name, 1.0f);
}

void WonStarsScreen::awake() {
    if (ButtonsPanel) ButtonsPanel->setActive(true);
    if (ButtonsPanel_Underground) ButtonsPanel_Underground->setActive(false);
}

// Sets up a finished game's result in one go: state is reset, the award is credited and saved, and
// only then does the timed reveal begin. The reveal merely displays gemsWon and creditsWon, so
// closing the screen early loses no award.
void WonStarsScreen::showWonMessageWithStars(int scoreValue) {
    localScoreValue = scoreValue;
    gameObject().setActive(true);
    for (engine::GameObject* o : {ResultsPanel, ButtonsPanel, CongratulationsMsg, CongratulationsMsgBottom})
        if (o) o->setActive(false);
    // Must come before the stars are animated: animSingleStar takes the current scale and angle as
    // its end values, and a star caught in mid-flight would settle at the wrong size.
    resetStars();
    resetWonItemsResults();
    if (scoreLine) scoreLine->text = tr("CODE.SCORE.INF") + " " + std::to_string(scoreValue) + "/" + std::to_string(THREE_STARS_SCORE);

    const Grade grade = gradeFor(scoreValue, engine().random().range(0, 2) == 1);
    if (grade.stars == 0) playGameSound("badluck");
    engine::GameObject* stars[] = {star1, star2, star3};
    for (int i = 0; i < grade.stars; ++i) {
        if (!stars[i]) continue;
        stars[i]->setActive(true);
        animSingleStar(stars[i], STAR_DELAYS[i]);
    }
    gemsWon = grade.gems;
    creditsWon = grade.continues;
    // The balances change here, but the controller's gem and continue texts are refreshed only
    // when the screen closes.
    Settings::gemsValue += gemsWon;
    Settings::bonusContinueCount += creditsWon;

    const std::string stage = Settings::currentWheelName;
    if (Settings::isStageCompleted(stage)) {
        // Free play opens once "Vantro" is complete, and this is tested whenever the stage just
        // played is complete, whichever stage that is. The stage itself is then unlocked for free
        // play twice, as a plain item and as a background.
        if (Settings::isStageCompleted("Vantro")) Settings::unlockLevel("FREEPLAY");
        Settings::unlockFreePlayItem(stage, false);
        Settings::unlockFreePlayItem(stage, true);
    }
    // Saved at once with the stars of this game: the game over before this screen saved the
    // counters only, and nothing else saves before the next game or the application's pause.
    Settings::saveSettings();

    setBigMessage(tr(grade.messageKey));
    startRoutine(Congratulate(grade.messageDelay, grade.voice));
    VantroUtils::RecordAnalyticsScreen("RESULTS: " + std::to_string(grade.stars) + " STARS");
}

void WonStarsScreen::resetStars() {
    for (engine::GameObject* star : {star1, star2, star3}) {
        if (!star) continue;
        // Running tweens go first, since they would otherwise write over the values set below. The
        // transform and the image are separate targets and need a call each.
        engine().tweens().killTarget(&star->transform(), false);
        if (auto* img = star->getComponent<engine::Image>()) {
            engine().tweens().killTarget(img, false);
            img->color = UNEARNED_STAR;
        }
        star->transform().setLocalScale({1, 1, 1});
        star->transform().setLocalEulerAngles({0, 0, 0});
    }
}

void WonStarsScreen::resetWonItemsResults() {
    gemsWon = 0;
    creditsWon = 0;
    if (gemsResults) gemsResults->text = "0";
    if (creditsResults) creditsResults->text = "0";
}

// Shrinks the star from five times its size while it turns from 180 degrees back to its own angle.
// The colour, sound and particles hang on onStart, so a delayed star stays dark until its turn
// comes.
void WonStarsScreen::animSingleStar(engine::GameObject* aStar, float delay) {
    if (!aStar) return;
    auto& tw = engine().tweens();
    engine::Transform& t = aStar->transform();
    const engine::Vec3 scale = t.localScale(), turn = t.localEulerAngles();
    tw.scale(t, scale, STAR_SCALE_SECONDS)
        ->from({STAR_START_SCALE, STAR_START_SCALE, 0, 0})
        .setDelay(delay)
        .setEase(engine::Ease::OutBack)
        .onStart([this, aStar] { doForStarOnAnimationStart(aStar); });
    tw.localRotate(t, turn, STAR_TURN_SECONDS)->from({0, 0, STAR_START_TURN, 0}).setDelay(delay);
}

void WonStarsScreen::doForStarOnAnimationStart(engine::GameObject* aStar) {
    if (auto* img = aStar->getComponent<engine::Image>()) img->color = engine::Color::white();
    // The sound is chosen by the star object's name, so renaming the object changes which sound is
    // asked for.
    playGameSound("stars_" + aStar->name());
    showStarsParticlesForStars(aStar);
}

void WonStarsScreen::showStarsParticlesForStars(engine::GameObject* aStar) {
    if (!gameController || !gameController->prefabLevelUp) return;
    engine::GameObject& effect = scene().instantiate(gameController->prefabLevelUp, aStar->transform().position(), {0, 0, 0});
    if (auto* ps = effect.getComponent<engine::ParticleSystem>()) ps->play();
}

void WonStarsScreen::setBigMessage(const std::string& text) {
    if (!CongratulationsMsg) return;
    if (auto* t = CongratulationsMsg->getComponent<engine::Text>()) t->text = text;
}

void WonStarsScreen::fadeUpdate(float newAlpha) {
    if (!ResultsPanel) return;
    if (auto* g = ResultsPanel->getComponent<engine::CanvasGroup>()) g->alpha = newAlpha;
}

// Hides the screen and then picks what follows. A result without a star starts the same stage
// again, unless the back button closed the screen; otherwise backtoHome decides between the home
// screen and merely closing.
void WonStarsScreen::closeWonMessageAndShowMenu(bool backtoHome, bool fromBackButton) {
    for (engine::GameObject* o :
         {BirthdayFireworks, ResultsPanel, &gameObject(), ButtonsPanel, CongratulationsMsg, CongratulationsMsgBottom})
        if (o) o->setActive(false);
    // Shows the gems and continues that were credited when the screen opened.
    if (gameController) {
        gameController->updateGemsText();
        gameController->updateContinueText();
    }
    if (localScoreValue < ONE_STAR_SCORE && !fromBackButton) {
        playStage(Settings::currentColorsNumber);
        return;
    }
    if (backtoHome && gameController) gameController->startRoutine(gameController->waitAndExitToHomeScreenWithMenu(0, true));
}

// A hook, when set, takes over the start completely. Otherwise the mode and colour count are
// stored first, so that loading the theme and restarting both run with the new values.
void WonStarsScreen::playStage(int colors) {
    if (playStageHook) {
        playStageHook(colors, false);
        return;
    }
    // The stage menu's start of a story game, keeping the background.
    if (!gameController) return;
    Settings::currentGameMode = GameMode::STORYMODE;
    Settings::currentColorsNumber = colors;
    gameController->loadWheelTheme(colors, Settings::currentWheelName);
    gameController->RestartGameInStoryMode();
}

void WonStarsScreen::replayStageClick() {
    // Decided before closing, because closing may already start the next game.
    const bool replayedOnClose = localScoreValue < ONE_STAR_SCORE;
    closeWonMessageAndShowMenu(false, false);
    // Closing already replays a starless result; a second start would count a second game.
    if (!replayedOnClose) playStage(Settings::currentColorsNumber);
}

void WonStarsScreen::shareBTNClick() {
    // The view of the gem count points at a temporary string that lives only until the end of this
    // statement; moving it into a named string_view would leave it dangling.
    const std::string text = formatText(tr("CODE.RESULTS.SHARE.MORE"), {std::string_view(Settings::getWheelNameInCurrentMode()),
                                                                        std::string_view(std::to_string(gemsWon))});
    if (shareSocialHook) shareSocialHook(tr("CODE.RESULTS.SHARE.TITLE"), text);
}

void WonStarsScreen::rateBTNClick() {
    if (gameController) gameController->screens().rateInAppStore();
}

void WonStarsScreen::storeBTNClick() {
    if (gameController) gameController->showStore(0);
}

void WonStarsScreen::leaderBoardBTNClick() {
    if (gameController) gameController->screens().showLeaderBoards();
}
