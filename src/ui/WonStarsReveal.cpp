// The timed reveal of the results screen: the greeting, the results panel and its counters,
// the buttons one by one, and the line at the bottom (with the birthday greetings).
#include "ui/WonStarsScreen.h"

#include "engine/Engine.h"
#include "engine/TweenShortcuts.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "ui/UpperCase.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
constexpr float PUNCH_SECONDS = 0.5f, PUNCH_VIBRATO = 4, PUNCH_ELASTICITY = 0.7f;
constexpr float PANEL_FADE_SECONDS = 0.7f, BOTTOM_FADE_SECONDS = 0.5f, BUTTON_BOUNCE_SECONDS = 0.5f;
constexpr float COUNT_SECONDS = 0.4f, CONTINUES_COUNT_DELAY = 0.4f, WON_BUTTONS_DELAY = 0.8f;
constexpr float BOTTOM_LINE_DELAY = 2.0f, BOTTOM_LINE_DELAY_NOT_WON = 0.5f;
// Sizes the order array in animButtonsAppearance and is also the count passed to it. Raising it
// without adding a name there leaves a null entry, which cannot become the std::string that
// getButton takes.
constexpr int REVEALED_BUTTONS = 6;
}  // namespace

// The sound name is taken by value because the routine goes on after its caller has returned; a
// reference could dangle after the first wait. The results panel follows from the punch's onStart,
// so without CongratulationsMsg the reveal ends here.
engine::Routine WonStarsScreen::Congratulate(float delay, std::string soundPlay) {
    co_await engine::waitSeconds(delay);
    if (!CongratulationsMsg) co_return;
    CongratulationsMsg->setActive(true);
    engine::Transform& t = CongratulationsMsg->transform();
    t.setLocalScale({1, 1, 1});
    engine().tweens().punchScale(t, {3, 3, 0}, PUNCH_SECONDS, PUNCH_VIBRATO, PUNCH_ELASTICITY)->onStart([this, soundPlay] {
        playCongratulationsMessage(soundPlay);
        showResults();
    });
}

void WonStarsScreen::playCongratulationsMessage(const std::string& soundName) {
    if (gameController) gameController->playAudio("voice", soundName, 1.0f);
}

// The counters wait until the panel has faded in; a panel without a CanvasGroup starts them at
// once.
void WonStarsScreen::showResults() {
    if (!ResultsPanel) return;
    ResultsPanel->setActive(true);
    auto* group = ResultsPanel->getComponent<engine::CanvasGroup>();
    if (!group) {
        animateResults();
        return;
    }
    engine::fade(engine().tweens(), *group, 1.0f, PANEL_FADE_SECONDS)->from(0.0f).setEase(engine::Ease::Linear).onComplete([this] {
        animateResults();
    });
}

void WonStarsScreen::animateResults() {
    // The screen may have been closed during the fade, and then no routine should start on it.
    if (!gameObject().activeInHierarchy()) return;
    // The four routines run side by side, spaced by their delays: gems count at once, continues
    // start 0.4 s later, and the buttons wait 0.8 s after a win. Without a star both amounts are
    // 0, so the counters return immediately and the buttons need no initial delay.
    startRoutine(animTextAndPlay(gemsWon, COUNT_SECONDS, 0, gemsResults));
    startRoutine(animTextAndPlay(creditsWon, COUNT_SECONDS, CONTINUES_COUNT_DELAY, creditsResults));
    startRoutine(animButtonsAppearance(REVEALED_BUTTONS, BUTTON_REVEAL_GAP, localScoreValue < ONE_STAR_SCORE ? 0 : WON_BUTTONS_DELAY));
    startRoutine(appearBottomMsg(BOTTOM_LINE_DELAY));
}

// Thins out the counting sound for large amounts: a target of 200 gives 10 sounds, 150 gives 15
// and 100 gives 5, while a target below 50 sounds at every step.
bool WonStarsScreen::tickAt(int target, int n) {
    if (target == 100 || target == 200) return n % 20 == 0;
    if (target == 150) return n % 10 == 0;
    return target < 50;
}

// The count includes 0, so it waits toValue + 1 times: for 3 the step is about 0.133 s and the
// four steps ask for about 0.53 s. The early return for 0 also guards the division.
engine::Routine WonStarsScreen::animTextAndPlay(int toValue, float inTime, float delay, engine::Text* textObject) {
    co_await engine::waitSeconds(delay);
    if (toValue <= 0) co_return;
    const double step = static_cast<double>(inTime) / toValue;
    for (int v = 0; v <= toValue; ++v) {
        co_await engine::waitSeconds(step);
        if (textObject) textObject->text = std::to_string(v);
        if (tickAt(toValue, v + 1)) playGameSound("collect_single");
    }
}

engine::GameObject* WonStarsScreen::getButton(const std::string& btnName) const {
    // The screen's own panels first, so another screen's button of the same name is never taken.
    for (engine::GameObject* panel : {ButtonsPanel, ButtonsPanel_Underground})
        if (panel)
            if (engine::GameObject* b = panel->findInChildren(btnName)) return b;
    return scene().find(btnName);
}

void WonStarsScreen::showButtonParts(engine::GameObject& button, bool shown) {
    for (engine::Transform* part : button.transform().children()) part->gameObject().setActive(shown);
}

engine::Routine WonStarsScreen::animButtonsAppearance(int buttonsCount, float delayAnims, float initDelay) {
    co_await engine::waitSeconds(initDelay);
    // The panel is switched on and its buttons are hidden without a wait in between, so they do
    // not all show before their turn.
    if (ButtonsPanel) ButtonsPanel->setActive(true);
    if (ButtonsPanel_Underground) ButtonsPanel_Underground->setActive(false);
    for (const char* name : BUTTON_NAMES) {
        engine::GameObject* b = getButton(name);
        if (!b) continue;
        if (auto* img = b->getComponent<engine::Image>()) img->setEnabled(false);
        // A hidden button takes no press either, and its icon and caption go with it: the
        // replay and back buttons share one place.
        if (auto* btn = b->getComponent<engine::Button>()) btn->interactable = false;
        showButtonParts(*b, false);
    }
    const std::array<const char*, REVEALED_BUTTONS> order{
        localScoreValue < ONE_STAR_SCORE ? "BackBTN" : "ReplayBTN", "RateBTN", "LeaderBoardBTN", "ShareBTN", "StoreBTN", "PlayNextBTN"};
    // With 6 buttons the loop waits 7 times, the last time with nothing to show. The size test
    // lets a larger count add waits without reading past the array.
    for (int i = 0; i <= buttonsCount; ++i) {
        co_await engine::waitSeconds(delayAnims);
        if (i < buttonsCount && i < static_cast<int>(order.size())) appearButton(getButton(order[static_cast<size_t>(i)]));
    }
}

void WonStarsScreen::appearButton(engine::GameObject* aBtn) {
    if (!aBtn) return;
    if (auto* img = aBtn->getComponent<engine::Image>()) img->setEnabled(true);
    if (auto* btn = aBtn->getComponent<engine::Button>()) btn->interactable = true;
    showButtonParts(*aBtn, true);
    playGameSound("game_tap");
    engine::Transform& t = aBtn->transform();
    auto& tw = engine().tweens();
    const std::string id = "WONButtonBounce_" + aBtn->name();
    // Finishes a bounce that still runs before the scale is read below; otherwise a half-grown
    // size would become the new end value.
    tw.kill(id, true);
    tw.scale(t, t.localScale(), BUTTON_BOUNCE_SECONDS)->from({0, 0, 0, 0}).setEase(engine::Ease::OutBounce).setId(id);
}

// Fills the first two children in order and leaves out a line whose child or Text does not exist.
void WonStarsScreen::setBottomLines(const std::string& line0, const std::string& line1) {
    if (!CongratulationsMsgBottom) return;
    const std::string lines[] = {line0, line1};
    for (int i = 0; i < 2 && i < CongratulationsMsgBottom->transform().childCount(); ++i)
        if (auto* t = CongratulationsMsgBottom->transform().child(i)->gameObject().getComponent<engine::Text>()) t->text = lines[i];
}

engine::Routine WonStarsScreen::appearBottomMsg(float initDelay) {
    const bool won = localScoreValue >= ONE_STAR_SCORE;
    // The delay passed in holds for a win only; a result without a star uses the shorter 0.5 s.
    co_await engine::waitSeconds(won ? initDelay : BOTTOM_LINE_DELAY_NOT_WON);
    const bool completed = Settings::isStageCompleted(Settings::currentWheelName);
    if (won && completed) {
        setBottomLines(tr("CODE.RESULTS.STAGECOMPLETE"), tr("CODE.RESULTS.STAGECOMPLETE.INFO"));
        // Must follow setBottomLines, because the Polish greeting replaces both lines just
        // written. A completed stage gets the greeting after a lost game too, but a win on an
        // unfinished stage does not.
        MessageAndFireworksForBirthday();
    } else if (won) {
        setBottomLines(tr("GUI.CONGRATULATIONS.UPPERCASE"), tr("CODE.RESULTS.CONGRATULATIONS.INFO"));
    } else {
        setBottomLines(tr("GUI.TRYONEMORETIME.UPPERCASE"), tr("CODE.RESULTS.TRYONEMORETIME.INFO"));
        if (completed) MessageAndFireworksForBirthday();
    }
    if (!CongratulationsMsgBottom) co_return;
    CongratulationsMsgBottom->setActive(true);
    if (auto* group = CongratulationsMsgBottom->getComponent<engine::CanvasGroup>())
        engine::fade(engine().tweens(), *group, 1.0f, BOTTOM_FADE_SECONDS)->from(0.0f).setEase(engine::Ease::Linear);
}

void WonStarsScreen::MessageAndFireworksForBirthday() {
    const std::string stage = Settings::currentWheelName;
    if (stage != "Birthday" && stage != "Boyslife") return;
    std::string lang = Settings::currentLangCode;
    // Lower case lets "PL" match as well as "pl". The lambda takes unsigned char because
    // std::tolower is undefined for negative values.
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool polish = lang == "pl";
    const BirthdayGreeting& personal = stage == "Birthday" ? birthdayGreeting : boyslifeGreeting;
    // On "Birthday" the fireworks show in every language, on "Boyslife" only in Polish; in other
    // languages that stage changes just the big message.
    if (polish || stage == "Birthday")
        if (BirthdayFireworks) BirthdayFireworks->setActive(true);
    if (polish) {
        setBigMessage(personal.greeting);
        setBottomLines(personal.ageLine, personal.wishLine);
    } else {
        setBigMessage(toUpperText(tr("GUI.BIRTHDAY.FREEPLAY.INFO2")));
    }
    VantroUtils::RecordAnalyticsScreen("RESULTS: " + std::string(polish ? "PERSONAL " : "") + "BIRTHDAY GREETING " + stage + " " + lang);
}
