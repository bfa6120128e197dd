// HUD texts, the story progress and stars, the big message, the info bar and the tutorial.
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "engine/Lookup.h"
#include "engine/TweenShortcuts.h"
#include "game/HudPlaces.h"
#include "game/Tweens.h"
#include "progress/Settings.h"
#include "themes/Constants.h"

#include <algorithm>
#include <cctype>

namespace {
// Tints of the info bar: gold is set by showAchievementInfo, blue by showMessageInfo. Both use the
// same bar, so each sets its tint before the slide starts.
constexpr engine::Color INFO_GOLD = engine::Color::rgba8(228, 182, 33, 255);
constexpr engine::Color INFO_BLUE = engine::Color::rgba8(33, 131, 228, 255);
using HudPlaces::INFO_BAR_PARKED_Y;
using HudPlaces::INFO_BAR_REST_Y;
constexpr float LEVEL_TEXT_REST_Y = HudPlaces::MESSAGE_REST_Y;

using engine::textOf;
// Gives null for a null text, so callers can pass an optional field and test just the result.
engine::Text* firstChildText(engine::Text* t) { return t ? textOf(engine::childAt(&t->gameObject(), 0)) : nullptr; }
}  // namespace

// Hands the raw score to updatePercentageForStoryMode, which does the conversion to a percentage
// itself.
void GameControllerScript::updateScoreText() {
    if (scoreText) scoreText->text = std::to_string(scoreValue);
    if (lastScoreText) lastScoreText->text = tr("CODE.SCORE.INF") + " " + std::to_string(scoreValue);
    updatePercentageForStoryMode(scoreValue);
}

void GameControllerScript::updateGemsText() {
    if (gemsText) {
        gemsText->text = std::to_string(Settings::gemsValue);
        gemsText->color = GetHudTextColor(false);
    }
    if (continueText) continueText->color = GetHudTextColor(false);
    // The store keeps a gems counter of its own, refreshed here while the store object is active
    // in the hierarchy.
    if (StoreController && StoreController->activeInHierarchy()) screens().updateStoreGems(Settings::gemsValue);
    if (gemsImage && gemsImage->gameObject().activeInHierarchy())
        Tweens::animateCollectibleWithPunch(gemsImage->gameObject(), 0.7f, "2000", 0);
}

void GameControllerScript::updateHighScoreText() {
    if (highScoreText) highScoreText->text = std::to_string(Settings::highScoreValue);
}

void GameControllerScript::updateGamesPlayedText() {
    if (gamesPlayedText) gamesPlayedText->text = std::to_string(Settings::gamesPlayedValue);
}

void GameControllerScript::updateLevelText() {
    if (levelText) levelText->text = tr("CODE.LEVEL.INF") + " " + std::to_string(levelValue);
    if (highLevelText) highLevelText->text = std::to_string(Settings::highLevelValue);
}

void GameControllerScript::updateContinueText() {
    if (!continueText || !continueText->gameObject().activeInHierarchy()) return;
    continueText->text = std::to_string(Settings::bonusContinueCount);
    continueText->color = GetHudTextColor(false);
}

// Turns a story score into percent, where 50 points are 100%: a score of 15 gives 1500 / 50 = 30.
// The slider is set before the visibility check, so it follows the score even while the story HUD
// is hidden.
void GameControllerScript::updatePercentageForStoryMode(int newValue) {
    if (percentageInStory) percentageInStory->setValue(static_cast<float>(newValue * 100 / 50), false);
    if (!HUDStoryMode || !HUDStoryMode->activeInHierarchy()) return;
    // The reset writes "0%" itself, so with a text present the comparison below finds nothing
    // changed and a new game starts without a punch.
    if (newValue == 0) resetStoryModeHUD();
    const std::string text = std::to_string(newValue * 100 / 50) + "%";
    // An unchanged figure ends the call here, which keeps a repeated update from replaying the
    // punch and the star steps below.
    if (!percentageInStoryText || percentageInStoryText->text == text) return;
    percentageInStoryText->text = text;
    Tweens::animateCollectibleWithPunch(percentageInStoryText->gameObject(), 0.7f, "1001", 0);
    // The stars light in pairs from the middle outwards: children 2 and 3 at 15 points (30%), 1
    // and 4 at 30 points (60%), 0 and 5 at 50 points (100%). The numbers are child indexes, so the
    // order of the stars in the scene matters.
    if (newValue == 15) {
        highlightStarResultInStory(2);
        highlightStarResultInStory(3);
    } else if (newValue == 30) {
        highlightStarResultInStory(1);
        highlightStarResultInStory(4);
    } else if (newValue == 50) {
        highlightStarResultInStory(0);
        highlightStarResultInStory(5);
        percentageInStoryText->color = Constants::colorForHighlightenBTN;
        if (auto* inner = firstChildText(percentageInStoryText)) inner->color = Constants::colorForHighlightenBTN;
    }
}

void GameControllerScript::highlightStarResultInStory(int starNumber) {
    if (!HUDStars || starNumber < 0 || starNumber >= HUDStars->transform().childCount()) return;
    engine::GameObject& star = HUDStars->transform().child(starNumber)->gameObject();
    auto* img = star.getComponent<engine::Image>();
    // The gold colour doubles as the "already lit" mark, so a star punches once until
    // resetStoryModeHUD turns it grey again.
    if (!img || img->color == Constants::goldStarColor) return;
    img->color = Constants::goldStarColor;
    Tweens::animateCollectibleWithPunch(star, 0.7f, "1000" + star.name(), 0);
}

// Puts colours and the figure back to the start of a story game. The slider is not touched here;
// updatePercentageForStoryMode sets it.
void GameControllerScript::resetStoryModeHUD() {
    if (HUDStars)
        for (engine::Transform* t : HUDStars->transform().children())
            if (auto* img = t->gameObject().getComponent<engine::Image>()) img->color = Constants::goldStarColorGrayed;
    if (percentageInStoryText) {
        percentageInStoryText->color = GetHudTextColor(false);
        if (auto* inner = firstChildText(percentageInStoryText)) inner->color = GetHudTextColor(false);
        percentageInStoryText->text = "0%";
    }
    if (gemsText) gemsText->color = GetHudTextColor(false);
    if (continueText) continueText->color = GetHudTextColor(false);
}

namespace {
// Slides one HUD element in horizontally from `fromX` to where it rests.
void slideInX(engine::Tweens& tw, engine::Transform& t, float fromX, float delay, std::function<void()> onStart) {
    // The resting place is read at the moment of the call, so the element must be standing at
    // rest. Called in the middle of a slide, this would take the passing position for the final
    // one.
    engine::Vec3 rest = t.position();
    auto tween = tw.moveX(t, rest.x, 0.5f);
    tween->from(fromX).setDelay(delay).setEase(engine::Ease::OutBack);
    if (onStart) tween->onStart(std::move(onStart));
}
}  // namespace

// Does nothing when the group is already active, which also protects the resting places slideInX
// reads. Colours are reset first, while the group is still hidden.
void GameControllerScript::showStoryModeHUD(float waitFor) {
    if (!HUDStoryMode || HUDStoryMode->activeSelf()) return;
    resetStoryModeHUD();
    auto& tw = engine().tweens();
    const float fromX = 2 * HUDStoryMode->transform().position().x;
    engine::GameObject* group = HUDStoryMode;
    if (HUDStars) {
        for (int i = 0; i < HUDStars->transform().childCount() && i < 6; ++i) {
            std::function<void()> onStart;
            // The first star's tween switches the whole group on, so the HUD stays hidden for as
            // long as waitFor lasts.
            if (i == 0) onStart = [group] { group->setActive(true); };
            // Each star starts 0.1 s after the one before: with waitFor 1, star 0 starts at 1.0 s
            // and star 5 at 1.5 s.
            slideInX(tw, *HUDStars->transform().child(i), fromX, waitFor + 0.1f * static_cast<float>(i), onStart);
        }
    } else {
        group->setActive(true);
    }
    // Delays for children 1 and 2 of the group, added to waitFor. The loop starts at 1, hence the
    // c - 1 in the lookup.
    const float childDelays[] = {0.4f, 0.6f};
    for (int c = 1; c <= 2 && c < HUDStoryMode->transform().childCount(); ++c)
        slideInX(tw, *HUDStoryMode->transform().child(c), fromX, waitFor + childDelays[c - 1], nullptr);
}

// The delay argument is ignored. The selector's part runs on each call, while the statistics slide
// in just when they were hidden.
void GameControllerScript::showFreePlayHUD(float) {
    auto& tw = engine().tweens();
    if (freePlaySelector) {
        engine::GameObject* sel = freePlaySelector;
        const float fromX = 0.5f * sel->transform().position().x;
        bool any = false;
        for (int i = 0; i < 3 && i < sel->transform().childCount(); ++i) {
            std::function<void()> onStart;
            if (i == 0) onStart = [sel] { sel->setActive(true); };
            slideInX(tw, *sel->transform().child(i), fromX, 0.1f * static_cast<float>(i), onStart);
            any = true;
        }
        // With no child there is no tween to switch the selector on, so it is done directly.
        if (!any) sel->setActive(true);
    }
    if (!HUDStats || HUDStats->activeSelf()) return;
    engine::GameObject* stats = HUDStats;
    const float fromX = 2 * stats->transform().position().x;
    for (int i = 0; i < 9 && i < stats->transform().childCount(); ++i) {
        std::function<void()> onStart;
        if (i == 0) onStart = [stats] { stats->setActive(true); };
        // The statistics follow the selector: the first starts at 0.5 s, the ninth at 0.5 + 0.8 =
        // 1.3 s.
        slideInX(tw, *stats->transform().child(i), fromX, 0.5f + 0.1f * static_cast<float>(i), onStart);
    }
    if (stats->transform().childCount() == 0) stats->setActive(true);
    updateHUDTextColors(true);
}

void GameControllerScript::showNewLevelInfo(const std::string& changeText, float displayForSeconds) {
    engine::Text* text = textOf(levelUpText);
    if (!levelUpText) return;
    if (text) text->text = changeText;
    auto& tw = engine().tweens();
    engine::Transform& t = levelUpText->transform();
    // Rewinding must come before the kill: it returns the message to where its running tweens
    // began, and a killed tween can no longer do that. Otherwise a message caught while leaving
    // would start from a height or scale in between.
    tw.rewindTarget(&t);
    tw.killTarget(&t, false);
    if (text) {
        tw.rewindTarget(text);
        tw.killTarget(text, false);
    }
    engine::GameObject* obj = levelUpText;
    tw.punchScale(t, {1, 1, 0}, 1.0f, 3, 0.5f)->setDelay(0.2f).onStart([obj] { obj->setActive(true); });
    if (text) {
        text->color = GetLevelUpTextColor();
        // The fade overlaps the exit below. With displayForSeconds 2 the move runs from 1.5 s to
        // 2.5 s and the fade would start at 2.3 s.
        engine::fade(tw, *text, 0.0f, 0.4f)->setDelay(displayForSeconds + 0.3f);
    }
    // The delay is displayForSeconds - 0.5, so a display time below 0.5 would make it negative.
    tw.moveY(t, HudPlaces::MESSAGE_EXIT_Y, 1.0f)->setEase(engine::Ease::InBack).setDelay(displayForSeconds - 0.5f).onComplete([this, obj] {
        resetLevelTextpos(obj);
    });
}

void GameControllerScript::resetLevelTextpos(engine::GameObject* gobj) {
    if (!gobj) return;
    engine::Vec3 p = gobj->transform().position();
    gobj->transform().setPosition({p.x, LEVEL_TEXT_REST_Y, p.z});
    gobj->setActive(false);
}

// Queues the bar's entry and exit together. The entry waits 1.3 s and takes 0.8 s, so the bar
// rests from 2.1 s on, and `delay` is the time it stays there. With 2 it leaves at 4.1 s and is
// gone at 4.9 s.
void GameControllerScript::slideInfoBar(float delay) {
    if (!achievementInfoImage) return;
    auto& tw = engine().tweens();
    // The two slides move the same transform, so they are told apart by id. Both old ones are
    // cleared before new ones take the same ids, or they would pull the bar in different
    // directions.
    if (tw.isTweening("showSlideInfoBar")) tw.kill("showSlideInfoBar", true);
    if (tw.isTweening("hideSlideInfoBar")) {
        tw.rewind("hideSlideInfoBar");
        tw.kill("hideSlideInfoBar", true);
    }
    engine::GameObject* bar = achievementInfoImage;
    engine::Transform& t = bar->transform();
    const float rest = INFO_BAR_REST_Y;
    tw.moveY(t, rest, 0.8f)->from(INFO_BAR_PARKED_Y).setEase(engine::Ease::OutBack).setDelay(1.3f).setId("showSlideInfoBar").onStart([bar] {
        bar->setActive(true);
    });
    // The bar is parked below the screen until its slide begins.
    tw.moveY(t, INFO_BAR_PARKED_Y, 0.8f)
        ->setEase(engine::Ease::InBack)
        .setDelay(delay + 2.1f)
        .setId("hideSlideInfoBar")
        .onComplete([this, bar] { hideAchievement(bar); });
}

// Leaves the hidden bar at its resting height, not the parked one; the next entry gets its low
// starting point from its own from() value. Also used to take the bar away at once on the way back
// to the menus.
void GameControllerScript::hideAchievement(engine::GameObject* gobj) {
    if (!gobj) return;
    engine::Vec3 p = gobj->transform().position();
    gobj->transform().setPosition({p.x, INFO_BAR_REST_Y, p.z});
    gobj->setActive(false);
}

void GameControllerScript::showMessageInfo(const std::string& informationTxt, float timeVisible) {
    if (achievementInfoText) achievementInfoText->text = informationTxt;
    if (achievementInfoImage)
        if (auto* img = achievementInfoImage->getComponent<engine::Image>()) img->color = INFO_BLUE;
    // Exactly -1 stands for the default of 2 seconds at rest; other values are passed on as they
    // are.
    slideInfoBar(timeVisible == -1 ? 2.0f : timeVisible);
}

// Shows a gold bar and picks a voice by type: 2 is the games-played message, 1 a new high score,
// and other values get a random praise without the big message.
void GameControllerScript::showAchievementInfo(const std::string& achievement, int achievementType) {
    if (achievementInfoText) achievementInfoText->text = achievement;
    if (achievementInfoImage)
        if (auto* img = achievementInfoImage->getComponent<engine::Image>()) img->color = INFO_GOLD;
    slideInfoBar(2);
    std::string voice;
    if (achievementType == 2) {
        showNewLevelInfo(tr("CODE.GAME.INFO.PLAY"), 2.0f);
        voice = "voice_gamesplayed";
    } else if (achievementType == 1) {
        showNewLevelInfo(tr("CODE.GAME.INFO.NEWHIGHSCORE"), 2.0f);
        const float now = engine().time().realtimeSinceStartup();
        std::string lang = Settings::currentLangCode;
        // Lower case lets "PL" match "pl" below. The unsigned char parameter matters, as tolower
        // is undefined for negative char values.
        std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Outside "pl" the voice needs more than 30 s since the last high score. The field holds
        // the time of that score, not a gap, and is renewed even when the voice stays silent:
        // scores at 100, 120 and 140 s leave the last two silent.
        if (lang == "pl" || now - timeBetweenHighScores > 30.0f) voice = "voice_highscore";
        timeBetweenHighScores = now;
    } else {
        static const char* const VOICES[] = {"voice_fantastic", "voice_awesome", "voice_greatjob", "voice_incredible",
                                             "voice_cute",      "voice_sweet",   "voice_great",    "voice_jipijaj"};
        // VOICES has eight entries, so the index must stay within 0 to 7. The 8 has to change
        // along with the list.
        voice = VOICES[engine().random().range(0, 8)];
    }
    if (!voice.empty()) startRoutine(waitAndPlayAudio(1.0f, "voice", voice, 1.0f));
}

engine::Routine GameControllerScript::showTutorial() {
    // Checked after each wait, since the game may have ended or stopped at a continue offer
    // meanwhile. The tutorial then ends for good instead of pausing. Undisturbed, its steps come
    // at 0, 4, 10, 16 and 22 s.
    auto running = [this] { return !isGameOver && !isContinuePossible; };
    showNewLevelInfo(tr("CODE.GAME.TUTORIAL1"), 2.0f);
    showMessageInfo(tr("CODE.GAME.TUTORIAL1INF"), 2.0f);
    co_await engine::waitSeconds(4.0);
    if (!running()) co_return;
    showNewLevelInfo(tr("CODE.GAME.TUTORIAL2"), 2.0f);
    co_await engine::waitSeconds(6.0);
    if (!running()) co_return;
    showMessageInfo(tr("CODE.GAME.TUTORIAL3"), 2.0f);
    co_await engine::waitSeconds(6.0);
    if (!running()) co_return;
    showMessageInfo(tr("CODE.GAME.TUTORIAL4"), 2.0f);
    co_await engine::waitSeconds(6.0);
    if (!running()) co_return;
    showMessageInfo(tr("CODE.GAME.TUTORIAL5"), 2.0f);
}

void GameControllerScript::ShowLoadingSpinner(bool SpinUntilDone) { screens().showSpinner(SpinUntilDone); }

void GameControllerScript::CloseLoadingSpinner() { screens().closeSpinner(); }
