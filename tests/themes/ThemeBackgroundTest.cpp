// Background themes as the stage and free-play menus apply them: picture, animation, tint,
// camera colour, scale, seasonal figures and sounds, and the theme colours of the HUD.
#include "ThemeScene.h"

#include "ui/StageMenuController.h"

#include "themes/Constants.h"
#include "ui/FreePlayController.h"

#include <cmath>

namespace {
using engine::Color;

// How the background moves. The fixture derives it from the tweens that are running, not from a
// value the game keeps.
enum class Anim { None, Drift, Spin };

struct ThemeCase {
    std::string theme;
    Color camera;
    Anim anim;
    Color tint;
    friend void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.theme; }
};

// Shared base of the tests below: a running scene, the view on it and a short name for its
// controller. The order of the members matters, since v and g both refer to h and must be built
// after it.
struct ThemeFixture : ::testing::Test {
    SceneHarness h;
    ThemeView v{h};
    GameControllerScript& g = h.game();
    // Lets the background of the scene's own start finish loading and fading in, so that a test's
    // first change does not meet one still under way.
    ThemeFixture() { v.settle(); }
    bool tweenAlive(const char* id) { return h.engine().tweens().exists(id); }
    // Reads the animation from the two tween ids. Drift and spin exclude each other, so finding
    // both alive fails the calling test; Drift is then returned just to give a value.
    Anim anim() {
        const bool drift = tweenAlive(BackgroundAnimator::TWEEN_MOVE), spin = tweenAlive(BackgroundAnimator::TWEEN_ROTATE);
        EXPECT_FALSE(drift && spin) << "drift and spin at once";
        return drift ? Anim::Drift : spin ? Anim::Spin : Anim::None;
    }
};

// The fixture already derives from ::testing::Test for the TEST_F cases, so the parameter is added
// through WithParamInterface; TestWithParam would bring in a second Test base.
struct ThemeTable : ThemeFixture, ::testing::WithParamInterface<ThemeCase> {};

const Color WHITE = Color::white();
using C = Constants;

// One row for each named theme: its camera colour, its animation and the tint its picture has once
// faded in. Pizza is the one picture darkened, to 0.86 in each channel. The theme doubles as the
// test name, so it must be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeTable,
                         ::testing::Values(ThemeCase{"Halloween", C::colorForCameraBgHalloween, Anim::None, WHITE},
                                           ThemeCase{"Pizza", C::colorForCameraBgPizza, Anim::None, Color{0.86f, 0.86f, 0.86f, 1}},
                                           ThemeCase{"Boyslife", C::colorForCameraBgBoyslife, Anim::None, WHITE},
                                           ThemeCase{"Summertime", C::colorForCameraBgSummertime, Anim::Drift, WHITE},
                                           ThemeCase{"Christmas", C::colorForCameraBgChristmas, Anim::None, WHITE},
                                           ThemeCase{"Planets", C::colorForCameraBgHearts, Anim::Spin,
                                                     WHITE},  // made for the Hearts colour
                                           ThemeCase{"Birthday", C::colorForCameraBgBirthday, Anim::Drift, WHITE},
                                           ThemeCase{"Animals", C::colorForCameraBgAnimals, Anim::None, WHITE},
                                           ThemeCase{"Hearts", C::colorForCameraBgHearts, Anim::Spin, WHITE},
                                           ThemeCase{"Lollipop", C::colorForCameraBgLollipop, Anim::Spin, WHITE},
                                           ThemeCase{"Backschool", C::colorForCameraBgBackschool, Anim::Drift, WHITE},
                                           ThemeCase{"Leaves", C::colorForCameraBgLeaves, Anim::None, WHITE}),
                         [](const auto& info) { return info.param.theme; });

TEST_P(ThemeTable, ShowsItsPictureWithItsAnimationCameraColourAndTint) {
    const ThemeCase& c = GetParam();
    // Whatever ran before is stopped first.
    g.setBgForWheelTheme("Hearts");
    // Hearts is given time to start spinning. A spin left running by the next change would then
    // show up in anim(), either as the wrong animation or as drift and spin at once.
    v.settle();
    g.setBgForWheelTheme(c.theme);
    v.settle();
    EXPECT_EQ(v.picturePath(), "Backgrounds/" + c.theme);
    EXPECT_EQ(Settings::backgroundUsed, c.theme);
    EXPECT_TRUE(sameColor(v.camera().backgroundColor, c.camera));
    // The comparison includes alpha, so a picture still fading in fails here as well as one with a
    // wrong tint.
    EXPECT_TRUE(sameColor(v.picture().color, c.tint)) << "faded in to full alpha";
    EXPECT_EQ(anim(), c.anim);
    EXPECT_EQ(v.shown(g.prefabHalloweenBatAnim), c.theme == "Halloween");
    EXPECT_EQ(v.shown(g.prefabChristmasSnowAnim), c.theme == "Christmas");
    EXPECT_EQ(v.shown(g.ChristmasSantaAnim), c.theme == "Christmas");
}

// Lollipop has a size rule of its own: 1.3 in portrait and 1.0 in landscape. Its picture is also
// moved onto the wheel, so that it spins about the wheel's centre.
TEST_F(ThemeFixture, LollipopIsEnlargedInPortraitOnlyAndTurnsAroundTheWheel) {
    ASSERT_TRUE(h.engine().screen().portrait());
    g.setBgForWheelTheme("Lollipop");
    h.run(1.2);  // past the move onto the wheel's centre
    EXPECT_FLOAT_EQ(v.transform().localScale().x, 1.3f) << "fitting leaves the Lollipop picture alone";
    EXPECT_NEAR(v.transform().position().y, g.circle->transform().position().y, 1e-3) << "spins around the wheel";
    EXPECT_NEAR(v.transform().position().x, g.circle->transform().position().x, 1e-3);

    // The screen is turned to landscape and the theme set again, though it is already the current
    // one: setting the same theme must still work out the scale anew.
    h.engine().screen() = {960, 540};
    g.setBgForWheelTheme("Lollipop");
    v.settle();
    EXPECT_FLOAT_EQ(v.transform().localScale().x, 1.0f);
}

// Walks through the themes in an order where each step has something to undo: Halloween to
// Christmas swaps figures and sounds, Summertime brings the plain background sound, the return to
// Halloween reuses the bats, and Pizza leaves all three sounds silent.
TEST_F(ThemeFixture, SwitchingThemeReplacesFiguresAndSounds) {
    AudioManager& m = *g.audioManager;
    // As the free-play menu does: the wheel and the background theme both change.
    auto pick = [&](const std::string& theme) {
        // Mode, names and wheel are set before the background, as the free-play values should
        // already describe the new theme when the background changes.
        Settings::currentGameMode = GameMode::FREEPLAY;
        Settings::freePlayWheelName = theme;
        Settings::freePlayWheelTheme = theme;
        g.loadWheelTheme(Settings::freePlayWheelColors, theme);
        g.setBgForWheelTheme(theme);
        v.settle();
    };
    pick("Halloween");
    EXPECT_EQ(v.wheelPath(), "PlayerThemes/Wheels/3 colors/Halloween/Wheel");
    EXPECT_TRUE(v.playing(m.backgroundSoundHalloween));
    EXPECT_TRUE(v.shown(g.prefabHalloweenBatAnim));
    // Remembered so that the later return to Halloween can be shown to use the same object and not
    // a second copy.
    engine::GameObject* bats = g.prefabHalloweenBatAnim;

    pick("Christmas");
    EXPECT_FALSE(v.playing(m.backgroundSoundHalloween));
    EXPECT_TRUE(v.playing(m.backgroundSoundChristmas));
    EXPECT_FALSE(v.shown(g.prefabHalloweenBatAnim));
    EXPECT_TRUE(v.shown(g.prefabChristmasSnowAnim));
    EXPECT_TRUE(v.shown(g.ChristmasSantaAnim));

    pick("Summertime");
    EXPECT_FALSE(v.playing(m.backgroundSoundChristmas));
    EXPECT_TRUE(v.playing(m.backgroundSound));
    EXPECT_FALSE(v.shown(g.ChristmasSantaAnim));

    pick("Halloween");
    EXPECT_EQ(g.prefabHalloweenBatAnim, bats) << "the bats are made once, then shown and hidden";
    EXPECT_FALSE(v.playing(m.backgroundSound));

    pick("Pizza");
    EXPECT_FALSE(v.playing(m.backgroundSound) || v.playing(m.backgroundSoundHalloween) || v.playing(m.backgroundSoundChristmas));
    EXPECT_FALSE(v.shown(g.prefabHalloweenBatAnim));
}

// Follows one cycle of Santa's animation by its children: 0 is the sleigh that bobs, 1 the arm
// that waves and 2 the body whose alpha is checked. Hiding him must put each moving part back
// where it began, or the next showing would start from a shifted pose.
TEST_F(ThemeFixture, SantaWavesAndBobsWhileShownAndRestsWhenHidden) {
    engine::Transform& santa = g.ChristmasSantaAnim->transform();
    // Taken by value before the animation starts; it is the rest position that the later heights
    // are measured against.
    const engine::Vec3 sleigh = santa.child(0)->position();
    g.StartStopChristmasSantaAnim(true);
    auto* body = santa.child(2)->gameObject().getComponent<engine::SpriteRenderer>();
    EXPECT_FLOAT_EQ(body->color.a, 0.0f) << "fades in from nothing";
    // A quarter of a second brings the sleigh to its highest point, 0.3 above rest, and the next
    // quarter brings it back. The tolerance of 0.02 allows for frames that do not land exactly on
    // the turning point.
    h.run(0.25);
    EXPECT_NEAR(santa.child(0)->position().y, sleigh.y + 0.3f, 0.02f);
    h.run(0.25);
    EXPECT_NEAR(santa.child(0)->position().y, sleigh.y, 0.02f) << "back and forth";
    // Euler angles may come back as 0 to 360, so remainder folds them to the nearest turn: 322
    // becomes -38, and 359.9995 would count as about 0 in the check after the rewind.
    EXPECT_NEAR(std::remainder(santa.child(1)->localEulerAngles().z, 360.0f), -38.0f, 1.0f) << "the arm is up";
    EXPECT_FLOAT_EQ(body->color.a, 1.0f);
    // Moves into the next cycle so that Santa is hidden in mid-movement; stopping exactly at rest
    // would not show whether he is rewound.
    h.run(0.1);
    g.StartStopChristmasSantaAnim(false);
    EXPECT_FALSE(v.shown(g.ChristmasSantaAnim));
    EXPECT_NEAR(santa.child(0)->position().y, sleigh.y, 1e-4) << "rewound";
    EXPECT_NEAR(std::remainder(santa.child(1)->localEulerAngles().z, 360.0f), 0.0f, 1e-3);
    // A tween that was merely hidden and not stopped would have moved the sleigh again within this
    // second.
    h.run(1);
    EXPECT_NEAR(santa.child(0)->position().y, sleigh.y, 1e-4) << "and stopped";
}

// A solid theme has no sprite and no animation; what is seen is the camera's background colour.
// "Solid" uses the stored colour, while "RandomizeSolid" first replaces the stored colour and then
// shows it.
TEST_F(ThemeFixture, SolidThemesShowOnlyTheCameraColour) {
    Settings::freePlaySolidColor = Color::rgba8(40, 120, 200);
    g.setBgForWheelTheme("Solid");
    v.settle();
    EXPECT_EQ(v.picture().sprite, nullptr);
    EXPECT_TRUE(sameColor(v.camera().backgroundColor, Settings::freePlaySolidColor));
    EXPECT_EQ(anim(), Anim::None);

    g.setBgForWheelTheme("RandomizeSolid");
    v.settle();
    EXPECT_FALSE(sameColor(Settings::freePlaySolidColor, Color::rgba8(40, 120, 200))) << "a new colour";
    EXPECT_EQ(v.picture().sprite, nullptr);
    EXPECT_TRUE(sameColor(v.camera().backgroundColor, Settings::freePlaySolidColor));
    // The picture's own colour is set to the solid one too, although it has no sprite to draw.
    EXPECT_TRUE(sameColor(v.picture().color, Settings::freePlaySolidColor));
}

// Going from a picture to Solid and back to the same picture must load it again, even though its
// name is the one shown before. Hearts and Pizza cover a spinning white picture and a still,
// tinted one.
TEST_F(ThemeFixture, ThePictureBeforeASolidThemeComesBackAfterIt) {
    // In free play, and in a story stage of the same picture after a free-play Solid game.
    for (const std::string& theme : {std::string("Hearts"), std::string("Pizza")}) {
        SCOPED_TRACE(theme);
        g.setBgForWheelTheme(theme);
        v.settle();
        g.setBgForWheelTheme("Solid");
        v.settle();
        // Ends the test if the sprite was not cleared, as the return of the picture would then
        // prove nothing.
        ASSERT_EQ(v.picture().sprite, nullptr);
        g.setBgForWheelTheme(theme);
        v.settle();
        EXPECT_EQ(v.picturePath(), "Backgrounds/" + theme);
        EXPECT_EQ(Settings::backgroundUsed, theme);
        EXPECT_FLOAT_EQ(v.picture().color.a, 1.0f) << "faded in";
    }
    g.setBgForWheelTheme("Solid");
    v.settle();
    g.showStageMenu(GameMode::STAGEMENU_HEARTS);
    v.settle();
    // Stage 3 of the Hearts menu uses the Hearts picture, so this is the same return from Solid,
    // reached through the story mode.
    g.StageMenuSelector->getComponent<StageMenuController>()->playStage(3);
    v.settle();
    EXPECT_EQ(v.picturePath(), "Backgrounds/Hearts");
    EXPECT_FALSE(g.isGameOver);
    EXPECT_EQ(h.countLog("no picture"), 0);
    // A wider screen while the solid colour shows looks for no picture either.
    g.setBgForWheelTheme("Solid");
    v.settle();
    // Resizing makes the background refit itself, and with a null sprite there is nothing to fit;
    // the second that follows gives the watcher time to notice the change.
    h.engine().screen() = {1200, 960};
    h.run(1.0);
    EXPECT_EQ(v.picture().sprite, nullptr);
    EXPECT_EQ(h.countLog("no picture"), 0);
}

// Geometric is no picture name: the file comes from lastGeometricFileName, so 12 gives
// "Backgrounds/12", on a black camera with drift.
TEST_F(ThemeFixture, GeometricDriftsOnBlack) {
    Settings::lastGeometricFileName = 12;
    g.setBgForWheelTheme("Geometric");
    v.settle();
    EXPECT_EQ(v.picturePath(), "Backgrounds/12");
    EXPECT_TRUE(sameColor(v.camera().backgroundColor, Color::black()));
    EXPECT_EQ(anim(), Anim::Drift);
}

// Names without a theme of their own depend on the game mode. In free play a number, a wheel name
// and an unknown name all leave Hearts in place; in story mode "7" is taken as the file
// "Backgrounds/7" and is shown like a geometric background.
TEST_F(ThemeFixture, ANumberedBackgroundIsTheStagesInStoryModeAndTheLastOneElsewhere) {
    for (const std::string name : {"7", "Vantro", "NoSuchTheme"}) {
        SCOPED_TRACE(name);
        // Set again for each name, so that one name which did change the picture cannot spoil the
        // next round.
        g.setBgForWheelTheme("Hearts");
        v.settle();
        Settings::currentGameMode = GameMode::FREEPLAY;
        g.setBgForWheelTheme(name);
        v.settle();
        EXPECT_EQ(v.picturePath(), "Backgrounds/Hearts") << "the background last shown stays";
    }
    Settings::currentGameMode = GameMode::STORYMODE;
    g.setBgForWheelTheme("7");
    v.settle();
    EXPECT_EQ(v.picturePath(), "Backgrounds/7");
    EXPECT_EQ(Settings::backgroundUsed, "7");
    EXPECT_TRUE(sameColor(v.camera().backgroundColor, Color::black()));
    EXPECT_TRUE(sameColor(v.picture().color, Color::white()));
    EXPECT_EQ(anim(), Anim::Drift);
}

// A wheel with the colour it gives the HUD texts and the one it gives the level-up text. The two
// are chosen separately: Summertime keeps the default HUD colour but has its own level-up colour.
struct TextColourCase {
    std::string wheel;
    Color hud, levelUp;
    friend void PrintTo(const TextColourCase& c, std::ostream* os) { *os << c.wheel; }
};

struct TextColours : ThemeFixture, ::testing::WithParamInterface<TextColourCase> {};

INSTANTIATE_TEST_SUITE_P(Wheels, TextColours,
                         ::testing::Values(TextColourCase{"Backschool", C::colorBackschoolHUDText, C::colorBackschoolLevelText},
                                           TextColourCase{"Halloween", C::colorHalloweenHUDText, C::colorFullAlpha},
                                           TextColourCase{"Christmas", C::colorChristmasHUDText, C::colorChristmasLevelText},
                                           TextColourCase{"Summertime", C::colorDefaultHUDText, C::colorSummerTimeLevelText},
                                           TextColourCase{"Gear", C::colorDefaultHUDText, C::colorFullAlpha}),
                         [](const auto& info) { return info.param.wheel; });

// In story mode the colours follow currentWheelName. updateGemsText recolours the gems and
// continue texts, while the level-up text takes its colour when showNewLevelInfo shows it.
TEST_P(TextColours, TheHudTakesTheWheelsColours) {
    const TextColourCase& c = GetParam();
    Settings::currentGameMode = GameMode::STORYMODE;
    Settings::currentWheelName = c.wheel;
    Settings::currentColorsNumber = 3;
    g.updateGemsText();
    EXPECT_TRUE(sameColor(g.gemsText->color, c.hud));
    EXPECT_TRUE(sameColor(g.continueText->color, c.hud));
    EXPECT_TRUE(sameColor(g.GetLevelUpTextColor(), c.levelUp));
    g.showNewLevelInfo("LEVEL 2", 1.0f);
    EXPECT_TRUE(sameColor(g.levelUpText->getComponent<engine::Text>()->color, c.levelUp));
}

// In free play the background theme decides and the wheel's name is ignored. Backschool recolours
// the HUD, but a Halloween background gives the default colour, although a Halloween wheel in
// story mode has a colour of its own.
TEST_F(ThemeFixture, FreePlayHudFollowsOnlyTheBackgroundTheme) {
    Settings::currentGameMode = GameMode::FREEPLAY;
    Settings::freePlayWheelName = "Halloween";  // the wheel does not count in free play
    Settings::freePlayWheelTheme = "Backschool";
    EXPECT_TRUE(sameColor(g.GetHudTextColor(true), C::colorBackschoolHUDText));
    g.updateHUDTextColors(true);
    engine::Transform& stats = g.HUDStats->transform();
    int recoloured = 0;
    for (int i = 0; i < stats.childCount(); ++i)
        if (auto* t = stats.child(i)->gameObject().getComponent<engine::Text>()) {
            EXPECT_TRUE(sameColor(t->color, C::colorBackschoolHUDText)) << stats.child(i)->gameObject().name();
            ++recoloured;
        }
    // Guards the loop above: with no text among the children it would check nothing and still
    // pass.
    EXPECT_GT(recoloured, 0);

    Settings::freePlayWheelTheme = "Halloween";
    EXPECT_TRUE(sameColor(g.GetHudTextColor(true), C::colorDefaultHUDText));
    g.updateHUDTextColors(false);  // only free play recolours
    // Still the Backschool colour from the first call, because a call with false changes no text.
    EXPECT_TRUE(sameColor(g.highScoreText->color, C::colorBackschoolHUDText));
}

TEST_F(ThemeFixture, ANewBackgroundRecoloursTheTaggedHudTexts) {
    g.lastScoreText->gameObject().setActive(true);  // only shown texts are found
    // A colour that no theme sets here, so a later difference shows that the text was recoloured
    // and not that it already matched.
    g.lastScoreText->color = Color::rgba8(1, 2, 3);
    g.setBgForWheelTheme("Animals");
    v.settle();
    EXPECT_TRUE(sameColor(g.lastScoreText->color, C::colorForDarkBG));
    g.lastScoreText->color = Color::rgba8(1, 2, 3);
    g.setBgForWheelTheme("Animals");
    v.settle();
    EXPECT_TRUE(sameColor(g.lastScoreText->color, Color::rgba8(1, 2, 3))) << "the same background again leaves the texts";
}

// The scale is the one at which the picture covers the view, with 17% added so that drifting does
// not uncover an edge. It is worked out again when the screen changes.
TEST_F(ThemeFixture, AWiderScreenRefitsThePicture) {
    g.setBgForWheelTheme("Animals");
    v.settle();
    // 720 x 1280 pixels at 100 a unit fill the 7.2 x 12.8 portrait view; 17% more covers the drift.
    EXPECT_NEAR(v.transform().localScale().x, 1.17f, 1e-3);
    h.engine().screen() = {960, 540};
    h.run(1.0);  // the watcher looks twice a second
    // The view stays 12.8 units high, so 960 by 540 pixels is 12.8 / 540 * 960, about 22.76 units
    // wide. Covering that with a 7.2-unit picture takes a scale of about 3.16, and the extra 17%
    // makes it about 3.70.
    const float view = 12.8f / 540.0f * 960.0f;
    EXPECT_NEAR(v.transform().localScale().x, view / 7.2f * 1.17f, 1e-3);
}

// Goes through the menu's own method instead of setting the background directly, so the stored
// theme, the picture and the HUD colours must all change from one call.
TEST_F(ThemeFixture, PickingAThemeInTheFreePlayMenuShowsItAndRecoloursTheHud) {
    auto* menu = g.freePlaySelector ? g.freePlaySelector->getComponent<FreePlayController>() : nullptr;
    ASSERT_NE(menu, nullptr);
    Settings::currentGameMode = GameMode::FREEPLAY;
    menu->setFreePlayModeWheelTheme("Backschool");
    v.settle();
    EXPECT_EQ(v.picturePath(), "Backgrounds/Backschool");
    EXPECT_EQ(anim(), Anim::Drift);
    EXPECT_TRUE(sameColor(g.highScoreText->color, C::colorBackschoolHUDText));

    menu->setFreePlayModeWheelTheme("RandomizeSolid");
    v.settle();
    EXPECT_EQ(v.picture().sprite, nullptr);
    EXPECT_EQ(Settings::freePlayWheelTheme, "Solid") << "the random colour is kept as the player's solid one";
    EXPECT_TRUE(sameColor(v.camera().backgroundColor, Settings::freePlaySolidColor));
    // A solid theme has no HUD colour of its own, so the Backschool colour must be taken back and
    // not left on the text.
    EXPECT_TRUE(sameColor(g.highScoreText->color, C::colorDefaultHUDText));
}
}  // namespace
