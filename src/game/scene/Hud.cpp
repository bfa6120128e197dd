#include "game/scene/Hud.h"

#include "game/scene/UiBuild.h"
#include "game/scene/WorldLayout.h"
#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "game/HudPlaces.h"
#include "themes/Constants.h"

using namespace uibuild;
using worldlayout::canvasY;

namespace {
// The ball falls from the top down the middle to the wheel's centre, so the middle column
// above the hub holds nothing while a game runs: the score sits in the hub (under the
// ball's last frame), the big message on the wheel's lower half, the story's stars and bar
// and the info bar below the wheel.
const float HUB_Y = canvasY(worldlayout::WHEEL_AT.y);
constexpr float BELOW_WHEEL_Y = HudPlaces::STARS_Y;  // under the wheel even at its largest pulse
constexpr float STATS_X = -360;        // the left edge
constexpr float LAST_SCORE_Y = 572;    // between the figures at the top left and the gems
}  // namespace

namespace {
constexpr float LEVEL_UP_WIDTH = 340;  // reference pixels
}  // namespace

void buildHud(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    // Canvas (0, 0) is the camera centre, world (0, 1.5); 100 reference pixels to a unit.
    c.scoreText = &text(s, "scoreText", canvas, {0, HUB_Y - 14}, 84, "0", {240, 100});
    // After a game no ball waits: the last score takes the ball's place at the top.
    c.lastScoreText = &text(s, "lastScoreText", canvas, {0, LAST_SCORE_Y}, 56, "", {300, 70});
    // Recoloured for each new background; the score itself follows the wheel instead.
    c.lastScoreText->gameObject().setTag("GUI HUD Wheel");

    // The group sits at the left edge, so its figures slide in from beyond it (from twice its
    // x), never across the ball; each figure is placed by where it rests on the canvas.
    auto& stats = rect(s, "HUDStats", canvas, {STATS_X, 0}, {720, 1280});
    auto inStats = [](float x, float y) { return engine::Vec2{x - STATS_X, y}; };
    c.HUDStats = &stats;
    image(s, "highScoreIcon", stats, inStats(-300, 600), {48, 48}, "Sprites/star");
    c.highScoreText = &text(s, "highScoreText", stats, inStats(-220, 600), 40, "0", {120, 60});
    text(s, "highLevelLabel", stats, inStats(-300, 545), 30, "LV", {60, 50});
    c.highLevelText = &text(s, "highLevelText", stats, inStats(-220, 545), 40, "0", {120, 60});
    text(s, "gamesPlayedLabel", stats, inStats(-300, 490), 30, "#", {60, 50});
    c.gamesPlayedText = &text(s, "gamesPlayedText", stats, inStats(-220, 490), 40, "0", {120, 60});
    c.levelText = &text(s, "levelText", stats, inStats(0, BELOW_WHEEL_Y), 40, "", {400, 60});
    // The speed under the other figures, its unit beside it (the right side holds the free-play buttons).
    text(s, "speedLabel", stats, inStats(-300, 430), 26, "°/s", {60, 50});
    c.speedValueText = &text(s, "speedValueText", stats, inStats(-220, 430), 36, "0", {100, 50});

    c.gemsImage = &image(s, "gemsImage", canvas, {200, 600}, {56, 56}, "Sprites/gem");
    c.gemsText = &text(s, "gemsText", canvas, {290, 600}, 40, "0", {120, 60});
    c.continueImage = &image(s, "continueImage", canvas, {200, 540}, {56, 56}, "Sprites/continue");
    c.continueText = &text(s, "continueText", canvas, {290, 540}, 40, "0", {120, 60});

    auto& story = rect(s, "HUDStoryMode", canvas, {0, 0}, {720, 1280});
    c.HUDStoryMode = &story;
    auto& stars = rect(s, "HUDStars", story, {0, BELOW_WHEEL_Y}, {600, 80});
    c.HUDStars = &stars;
    for (int i = 0; i < 6; ++i) {
        auto& star = image(s, "Star" + std::to_string(i), stars, {-250.0f + 100.0f * static_cast<float>(i), 0}, {64, 64}, "Sprites/star");
        star.color = Constants::goldStarColorGrayed;
    }
    auto& slider = rect(s, "percentageInStory", story, {0, HudPlaces::PROGRESS_BAR_Y}, {500, 24});
    slider.addComponent<engine::Image>().color = Constants::colorForInActiveTab;
    auto& sl = slider.addComponent<engine::Slider>();
    sl.interactable = false;  // it shows the story's progress; the player does not set it
    sl.minValue = 0;
    sl.maxValue = 100;
    c.percentageInStory = &sl;
    c.percentageInStoryText = &text(s, "percentageInStoryText", story, {0, HudPlaces::PROGRESS_TEXT_Y}, 34, "0%", {200, 44});
    text(s, "percentageShadow", c.percentageInStoryText->gameObject(), {0, 0}, 34, "", {200, 44});
    story.setActive(false);
    stats.setActive(false);

    // Half the screen's width at most: its punch doubles it, and the doubled text stays on
    // screen. Longer messages take a smaller size, then a second line.
    auto& level = rect(s, "levelUpText", canvas, {0, canvasY(HudPlaces::MESSAGE_REST_Y)}, {LEVEL_UP_WIDTH, 170});
    auto& levelTextComp = level.addComponent<engine::Text>();
    levelTextComp.fontSize = 80;
    levelTextComp.bold = true;
    c.levelUpText = &level;
    level.setActive(false);

    auto& bar = image(s, "achievementInfoImage", canvas, {0, canvasY(HudPlaces::INFO_BAR_REST_Y)}, {700, 90});
    c.achievementInfoImage = &bar.gameObject();
    // Dark on both of the bar's colours, the gold and the blue.
    c.achievementInfoText = &text(s, "achievementInfoText", bar.gameObject(), {0, 0}, 34, "", {680, 80});
    c.achievementInfoText->color = engine::Color::rgba8(16, 16, 24);
    c.achievementInfoText->bold = true;
    bar.gameObject().setActive(false);

    // On the wheel's hub, sized with the wheel.
    const float playSize = 220 * worldlayout::WHEEL_BASE_SCALE;
    auto& play = button(s, "playButton", canvas, {0, HUB_Y}, {playSize, playSize});
    c.playButton = &play.gameObject();
    play.addListener([&c] { c.onPlayButtonClick(false); });

    // Between the rows under the wheel and the info bar, on a strip of its own: the
    // countdown, then a button to take the continue (it grows to 1.4 times at the first
    // count). The strip keeps its texts readable, so the background's text colours leave
    // them alone.
    auto& prompt = image(s, "continueTextObject", canvas, {0, HudPlaces::PROMPT_Y}, {HudPlaces::PROMPT_WIDTH, 140}, "Sprites/white_panel");
    prompt.color = engine::Color::rgba8(16, 18, 34, 235);
    prompt.raycastTarget = false;
    text(s, "continueCountdown", prompt.gameObject(), {0, 40}, 36, "", {HudPlaces::PROMPT_WIDTH - 30, 46}).bold = true;
    auto& promptButton = button(s, "continueTextButton", prompt.gameObject(), {0, -26}, {300, 56});
    auto& promptIcon = image(s, "continueTextButtonIcon", promptButton.gameObject(), {-120, 0}, {40, 40}, "Sprites/continue");
    promptIcon.color = engine::Color::rgba8(30, 30, 30);
    promptIcon.raycastTarget = false;
    promptButton.addListener([&c] { c.RestartGame(true); });
    c.continueTextObject = &prompt.gameObject();
    c.continueTextButton = &promptButton.gameObject();
    c.continueTextObject->setActive(false);

    // Laid straight on the wheel and the background, whatever their colours.
    for (engine::GameObject* o : {&c.scoreText->gameObject(), &c.lastScoreText->gameObject(), &stats, &c.gemsText->gameObject(),
                                  &c.continueText->gameObject(), &story, &level, &bar.gameObject(), &prompt.gameObject()})
        outlineTexts(*o);
    for (engine::GameObject* o : {&stats, &stars, &c.gemsImage->gameObject(), &c.continueImage->gameObject()}) outlineIcons(*o);

    c.HUDHomeScreenButtons = &rect(s, "HUDHomeScreenButtons", canvas, {0, 0}, {720, 1280});
    c.HUDHomeScreenButtons_WP8 = &rect(s, "HUDHomeScreenButtons_WP8", canvas, {0, 0}, {720, 1280});
}
