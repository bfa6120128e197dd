#include "app/scene/ResultsScreen.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "game/GameControllerScript.h"
#include "game/scene/Label.h"
#include "themes/Constants.h"
#include "ui/WonStarsScreen.h"

using namespace uibuild;

namespace {
constexpr engine::Vec2 BUTTON_SIZE{130, 130};
constexpr engine::Vec2 STAR_SIZE{140, 140};
// The gems and continues rows: icon, label, value (at most three digits).
constexpr float ROW_Y = 36;
constexpr engine::Vec2 LABEL_AT{-20, ROW_Y}, LABEL_BOX{460, 60};
constexpr engine::Vec2 VALUE_AT{270, ROW_Y}, VALUE_BOX{100, 70};

struct Builder {
    engine::Scene& s;
    GameControllerScript& c;

    // A round button with its icon and caption below.
    engine::Button& iconButton(engine::GameObject& parent, const std::string& name, engine::Vec2 at, const std::string& icon,
                               const std::string& captionKey) {
        auto& b = button(s, name, parent, at, BUTTON_SIZE, "Sprites/menu_button");
        image(s, name + "Icon", b.gameObject(), {0, 0}, {80, 80}, icon).raycastTarget = false;
        // As wide as the row's spacing allows: long words get smaller, phrases two lines.
        label(s, c, b.gameObject(), name + "Caption", {0, -95}, 26, captionKey, {156, 54});
        return b;
    }
};
}  // namespace

void buildResultsScreen(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    Builder b{s, c};
    auto& screen = backdrop(s, "HUDWonGame", canvas, engine::Color::rgba8(0, 0, 0, 170));
    auto& won = screen.addComponent<WonStarsScreen>();
    won.gameController = &c;

    // The stars are named by their number: their sounds are "stars_1" to "stars_3". Each
    // lands on its place, a dim outline that is all a star not earned shows. Below the
    // corner's gems and continues, above the score.
    engine::GameObject* stars[3];
    for (int i = 0; i < 3; ++i) {
        const engine::Vec2 at{-180.0f + 180.0f * static_cast<float>(i), i == 1 ? 480.0f : 440.0f};
        auto& slot = image(s, std::to_string(i + 1) + "Slot", screen, at, STAR_SIZE, "Sprites/result_star_slot");
        slot.color = engine::Color::rgba8(255, 255, 255, 90);
        slot.raycastTarget = false;
        stars[i] = &image(s, std::to_string(i + 1), screen, at, STAR_SIZE, "Sprites/result_star").gameObject();
    }
    won.star1 = stars[0];
    won.star2 = stars[1];
    won.star3 = stars[2];

    won.scoreLine = &text(s, "ResultsScore", screen, {0, 330}, 44, "", {600, 56});

    // Two or three lines between words for the longer greetings, near their full size.
    auto& message = text(s, "CongratulationsMsg", screen, {0, 192}, 80, "", {700, 218});
    message.bold = true;
    message.color = Constants::goldStarColor;
    won.CongratulationsMsg = &message.gameObject();

    // The values are short numbers: the labels take most of the row.
    auto& results = rect(s, "ResultsPanel", screen, {0, 20}, {680, 150});
    results.addComponent<engine::CanvasGroup>();
    won.ResultsPanel = &results;
    image(s, "gemsResultsIcon", results, {-290, ROW_Y}, {64, 64}, "Sprites/gem").raycastTarget = false;
    label(s, c, results, "gemsResultsLabel", LABEL_AT, 34, "GUI.RESULTS.GEMSWON", LABEL_BOX).alignment = engine::TextAlign::Left;
    won.gemsResults = &text(s, "gemsResults", results, VALUE_AT, 48, "0", VALUE_BOX);
    image(s, "creditsResultsIcon", results, {-290, -ROW_Y}, {64, 64}, "Sprites/continue").raycastTarget = false;
    label(s, c, results, "creditsResultsLabel", {LABEL_AT.x, -ROW_Y}, 34, "GUI.RESULTS.CREDITSWON", LABEL_BOX).alignment =
        engine::TextAlign::Left;
    won.creditsResults = &text(s, "creditsResults", results, {VALUE_AT.x, -ROW_Y}, 48, "0", VALUE_BOX);

    // Two rows: the way on (replay or back, next) above the extras.
    auto& buttons = rect(s, "ButtonsPanel", screen, {0, -200}, {700, 400});
    b.iconButton(buttons, "ReplayBTN", {-180, 80}, "Sprites/icon_replay", "GUI.RESULTS.BTN.REPLAY").addListener([&won] {
        won.replayStageClick();
    });
    b.iconButton(buttons, "BackBTN", {-180, 80}, "Sprites/icon_back", "GUI.RESULTS.BTN.BACK").addListener([&won] {
        won.backButtonClick();
    });
    b.iconButton(buttons, "PlayNextBTN", {180, 80}, "Sprites/icon_play", "GUI.RESULTS.BTN.NEXT").addListener([&won] {
        won.closeWonMessageAndShowMenuInspector(true);
    });
    b.iconButton(buttons, "RateBTN", {-240, -120}, "Sprites/icon_rate", "GUI.RESULTS.BTN.RATE").addListener([&won] { won.rateBTNClick(); });
    b.iconButton(buttons, "LeaderBoardBTN", {-80, -120}, "Sprites/icon_leaderboard", "GUI.RESULTS.BTN.LEADERBOARDS").addListener([&won] {
        won.leaderBoardBTNClick();
    });
    b.iconButton(buttons, "ShareBTN", {80, -120}, "Sprites/icon_share", "GUI.RESULTS.BTN.SHARE").addListener([&won] {
        won.shareBTNClick();
    });
    b.iconButton(buttons, "StoreBTN", {240, -120}, "Sprites/icon_store", "GUI.RESULTS.BTN.STORE").addListener([&won] {
        won.storeBTNClick();
    });
    won.ButtonsPanel = &buttons;
    won.ButtonsPanel_Underground = &rect(s, "ButtonsPanel_Underground", screen, {0, -200}, {700, 400});

    // On a strip of its own: the bottom of some backgrounds is light (snow, sand, paper).
    auto& bottomStrip = image(s, "CongratulationsMsgBottom", screen, {0, -520}, {690, 150}, "Sprites/white_panel");
    bottomStrip.color = engine::Color::rgba8(16, 18, 34, 225);
    bottomStrip.raycastTarget = false;
    auto& bottom = bottomStrip.gameObject();
    bottom.addComponent<engine::CanvasGroup>();
    text(s, "CongratulationsMsgBottomLine0", bottom, {0, 42}, 44, "", {660, 56}).bold = true;
    // A long sentence takes two lines rather than a smaller size.
    text(s, "CongratulationsMsgBottomLine1", bottom, {0, -24}, 30, "", {660, 80});
    won.CongratulationsMsgBottom = &bottom;

    // The fireworks stand in the world above the wheel, behind the screen's texts.
    auto& fireworks = s.create("BirthdayFireworks");
    fireworks.transform().setPosition({0, 5.5f, 0});
    auto& ps = fireworks.addComponent<engine::ParticleSystem>();
    ps.loop = true;
    ps.playOnAwake = true;
    ps.rate = 40;
    ps.burstCount = 40;
    ps.startSpeed = 4;
    ps.startLifetime = 1.4f;
    ps.gravity = 3;
    ps.startSize = 0.2f;
    ps.startColor = Constants::colorForHighlightenBTN;
    fireworks.setActive(false);
    won.BirthdayFireworks = &fireworks;

    won.birthdayGreeting = {"WSZYSTKIEGO NAJLEPSZEGO, ZOSIU!", "Dziś kończysz 7 lat!", "Spełnienia marzeń i samych wygranych!"};
    won.boyslifeGreeting = {"STO LAT, KUBUSIU!", "Dziś kończysz 10 lat!", "Dużo radości i wielkich przygód!"};

    screen.setActive(false);
    c.HUDWonGame = &screen;
}
