#include "app/scene/Hud.h"

#include "app/scene/UiBuild.h"
#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "themes/Constants.h"

using namespace uibuild;

namespace {
constexpr float LEVEL_UP_WIDTH = 340;  // reference pixels
}  // namespace

void buildHud(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    // Canvas (0, 0) is the camera centre, world (0, 1.5); 100 reference pixels to a unit.
    c.scoreText = &text(s, "scoreText", canvas, {0, 440}, 110, "0", {400, 130});  // below the waiting ball
    c.lastScoreText = &text(s, "lastScoreText", canvas, {0, 440}, 56, "", {600, 80});
    // Recoloured for each new background; the score itself follows the wheel instead.
    c.lastScoreText->gameObject().setTag("GUI HUD Wheel");

    auto& stats = rect(s, "HUDStats", canvas, {0, 0}, {720, 1280});
    c.HUDStats = &stats;
    image(s, "highScoreIcon", stats, {-300, 600}, {48, 48}, "Sprites/star");
    c.highScoreText = &text(s, "highScoreText", stats, {-220, 600}, 40, "0", {120, 60});
    text(s, "highLevelLabel", stats, {-300, 545}, 30, "LV", {60, 50});
    c.highLevelText = &text(s, "highLevelText", stats, {-220, 545}, 40, "0", {120, 60});
    text(s, "gamesPlayedLabel", stats, {-300, 490}, 30, "#", {60, 50});
    c.gamesPlayedText = &text(s, "gamesPlayedText", stats, {-220, 490}, 40, "0", {120, 60});
    c.levelText = &text(s, "levelText", stats, {0, 350}, 40, "", {400, 60});
    // The speed under the other figures, its unit beside it (the right side holds the free-play buttons).
    text(s, "speedLabel", stats, {-300, 430}, 26, "°/s", {60, 50});
    c.speedValueText = &text(s, "speedValueText", stats, {-220, 430}, 36, "0", {100, 50});

    c.gemsImage = &image(s, "gemsImage", canvas, {200, 600}, {56, 56}, "Sprites/gem");
    c.gemsText = &text(s, "gemsText", canvas, {290, 600}, 40, "0", {120, 60});
    c.continueImage = &image(s, "continueImage", canvas, {200, 540}, {56, 56}, "Sprites/continue");
    c.continueText = &text(s, "continueText", canvas, {290, 540}, 40, "0", {120, 60});

    auto& story = rect(s, "HUDStoryMode", canvas, {0, 0}, {720, 1280});
    c.HUDStoryMode = &story;
    auto& stars = rect(s, "HUDStars", story, {0, 350}, {600, 80});
    c.HUDStars = &stars;
    for (int i = 0; i < 6; ++i) {
        auto& star = image(s, "Star" + std::to_string(i), stars, {-250.0f + 100.0f * static_cast<float>(i), 0}, {64, 64}, "Sprites/star");
        star.color = Constants::goldStarColorGrayed;
    }
    auto& slider = rect(s, "percentageInStory", story, {0, 290}, {500, 24});
    slider.addComponent<engine::Image>().color = Constants::colorForInActiveTab;
    auto& sl = slider.addComponent<engine::Slider>();
    sl.interactable = false;  // it shows the story's progress; the player does not set it
    sl.minValue = 0;
    sl.maxValue = 100;
    c.percentageInStory = &sl;
    c.percentageInStoryText = &text(s, "percentageInStoryText", story, {0, 240}, 40, "0%", {200, 60});
    text(s, "percentageShadow", c.percentageInStoryText->gameObject(), {0, 0}, 40, "", {200, 60});
    story.setActive(false);
    stats.setActive(false);

    // Half the screen's width at most: its punch doubles it, and the doubled text stays on
    // screen. Longer messages take a smaller size, then a second line.
    auto& level = rect(s, "levelUpText", canvas, {0, 160}, {LEVEL_UP_WIDTH, 170});
    auto& levelTextComp = level.addComponent<engine::Text>();
    levelTextComp.fontSize = 80;
    levelTextComp.bold = true;
    c.levelUpText = &level;
    level.setActive(false);

    auto& bar = image(s, "achievementInfoImage", canvas, {0, -501}, {700, 90});
    c.achievementInfoImage = &bar.gameObject();
    // Dark on both of the bar's colours, the gold and the blue.
    c.achievementInfoText = &text(s, "achievementInfoText", bar.gameObject(), {0, 0}, 34, "", {680, 80});
    c.achievementInfoText->color = engine::Color::rgba8(16, 16, 24);
    c.achievementInfoText->bold = true;
    bar.gameObject().setActive(false);

    auto& play = button(s, "playButton", canvas, {0, -150}, {220, 220});
    c.playButton = &play.gameObject();
    play.addListener([&c] { c.onPlayButtonClick(false); });

    // Above the info bar and under the play button, on a strip of its own: the countdown,
    // then a button to take the continue (it grows to 1.4 times at the first count). The
    // strip keeps its texts readable, so the background's text colours leave them alone.
    auto& prompt = image(s, "continueTextObject", canvas, {0, -355}, {480, 200}, "Sprites/white_panel");
    prompt.color = engine::Color::rgba8(16, 18, 34, 235);
    prompt.raycastTarget = false;
    text(s, "continueCountdown", prompt.gameObject(), {0, 58}, 44, "", {440, 60}).bold = true;
    auto& promptButton = button(s, "continueTextButton", prompt.gameObject(), {0, -40}, {320, 72});
    auto& promptIcon = image(s, "continueTextButtonIcon", promptButton.gameObject(), {-128, 0}, {48, 48}, "Sprites/continue");
    promptIcon.color = engine::Color::rgba8(30, 30, 30);
    promptIcon.raycastTarget = false;
    promptButton.addListener([&c] { c.RestartGame(true); });
    c.continueTextObject = &prompt.gameObject();
    c.continueTextButton = &promptButton.gameObject();
    c.continueTextObject->setActive(false);

    c.HUDHomeScreenButtons = &rect(s, "HUDHomeScreenButtons", canvas, {0, 0}, {720, 1280});
    c.HUDHomeScreenButtons_WP8 = &rect(s, "HUDHomeScreenButtons_WP8", canvas, {0, 0}, {720, 1280});
}
