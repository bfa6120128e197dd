// The background's command language on the scene's own background object.
#include "ThemeScene.h"

#include "themes/Constants.h"

#include <cmath>

namespace {
using engine::Color;

// Sends text commands to the scene's background and reads back its picture, transform and tweens.
// The constructor's order matters: the scene settles, the start-up drift is stopped, and only then
// is the position taken, so that rest is the true starting point and not some place along the
// drift.
struct Animator : ::testing::Test {
    SceneHarness h;
    // Built from the harness, so it must be declared after it.
    ThemeView v{h};
    engine::Vec3 rest;
    Animator() {
        v.settle();
        v.send("image=offanims");  // the start-up theme's drift out of the way
        rest = v.transform().position();
    }
    // Counts living tweens only, because the engine's list can also hold finished ones.
    int tweensWithId(const std::string& id) {
        int n = 0;
        for (const auto& t : h.engine().tweens().all()) n += t->isAlive() && t->id() == id;
        return n;
    }
    // Brings the angle into the range -180 to 180, so a clockwise quarter turn stored as 270
    // degrees reads as -90.
    float spin() { return std::remainder(v.transform().eulerAngles().z, 360.0f); }
};

// Hiding comes before the command is understood, so even an unknown word or a malformed text
// leaves the picture at alpha 0. Whoever sends a command must follow it with a colour or an image
// to make the picture visible again.
TEST_F(Animator, EveryCommandHidesThePictureUntilAColourOrALoadShowsIt) {
    for (const std::string command : {"setscale=1", "cambgcolor=RGBA(0.000, 0.000, 0.000, 1.000 )", "image=offanims", "image=move",
                                      "image=Hearts", "setbgsound=x", "nosuchword=1", "no equals sign", "rgbacolor=garbage", ""}) {
        SCOPED_TRACE(command);
        v.picture().color = Color::rgba8(10, 20, 30, 255);
        v.send(command);
        EXPECT_TRUE(sameColor(v.picture().color, Color::rgba8(10, 20, 30, 0))) << "alpha 0, the colour kept";
    }
    v.send("image=Animals");
    // Loading waits 0.1 s, so the fade has barely begun here; 0.35 s later it must be complete.
    h.run(0.1);
    EXPECT_LT(v.picture().color.a, 0.5f) << "fading in";
    h.run(0.35);
    EXPECT_FLOAT_EQ(v.picture().color.a, 1.0f);
}

TEST_F(Animator, AnImageLoadsATenthOfASecondLaterInTheOrderSent) {
    v.send("image=Hearts");
    v.send("image=Pizza");
    // Five steps are about 0.083 s, before the 0.1 s wait is over, and seven are about 0.117 s,
    // after it. Both loads then run in the order sent, which leaves Pizza in place.
    h.step(5);
    EXPECT_EQ(v.picturePath(), "Backgrounds/1") << "not yet";
    h.step(2);
    EXPECT_EQ(v.picturePath(), "Backgrounds/Pizza") << "the last one sent wins";
    EXPECT_EQ(Settings::backgroundUsed, "Pizza");
    EXPECT_EQ(v.bg().currentBGGFilename, "Pizza");
}

// The text after "color=" and the tint it should give, alpha included.
struct ColourCase {
    std::string value;
    Color tint;
};

TEST_F(Animator, ColourWordsSetTheTintAndRememberIt) {
    const ColourCase cases[] = {
        {"red", Color::rgba8(255, 0, 0)},
        {"violet", Color::rgba8(248, 7, 211)},
        {"blue", Color::rgba8(0, 0, 255)},
        {"dark", Color::rgba8(128, 128, 128)},
        {"reset", Color::white()},
        {"light", Color::white()},
        {"RGBA(0.200, 0.400, 0.600, 0.500 )", Color{0.2f, 0.4f, 0.6f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        v.send("color=" + c.value);
        EXPECT_TRUE(sameColor(v.picture().color, c.tint));
        EXPECT_TRUE(sameColor(Settings::backgroundUsedColor, c.tint));
    }
    // Sets the tint of the picture without touching the remembered colour, which still holds the
    // value from the last row of the table.
    v.send("rgbacolor=RGBA(0.100, 0.200, 0.300, 0.400)");
    EXPECT_TRUE(sameColor(v.picture().color, Color{0.1f, 0.2f, 0.3f, 0.4f})) << "alpha included";
    EXPECT_TRUE(sameColor(Settings::backgroundUsedColor, Color{0.2f, 0.4f, 0.6f, 0.5f})) << "only colour commands are remembered";
}

TEST_F(Animator, ARandomColourIsTheSolidColourToo) {
    // Starts from a fully transparent colour, so an alpha of 1 proves that the command wrote the
    // setting. The colour itself is random, so the three places are compared with each other and
    // not with a fixed value.
    Settings::freePlaySolidColor = Color::clear();
    v.send("color=random");
    EXPECT_FLOAT_EQ(Settings::freePlaySolidColor.a, 1.0f);
    EXPECT_EQ(Settings::freePlaySolidColor, Settings::backgroundUsedColor);
    EXPECT_EQ(v.picture().color, Settings::freePlaySolidColor);
}

TEST_F(Animator, TextThatIsNoColourOrNumberChangesNothingAndSaysSo) {
    // Gives a known remembered colour, white, and with it the tint whose alpha the rejected
    // commands will set to 0.
    v.send("color=reset");
    v.camera().backgroundColor = Color::rgba8(1, 2, 3);
    const Color remembered = Settings::backgroundUsedColor;
    // Numbers must be finite and used up to the last character, so "nan" and "1.5x" are refused.
    // The camera accepts no colour words, which is why "cambgcolor=blue" fails although
    // "color=blue" works.
    for (const std::string command : {"color=purple", "rgbacolor=RGBA(1, 2)", "cambgcolor=blue", "setscale=abc",
                                      "setscale=", "setscale=nan", "setscale=1.5x", "no equals sign"}) {
        SCOPED_TRACE(command);
        const size_t logged = h.logLines.size();
        // A scale other than 1 shows up a bad number being taken as a default.
        v.transform().setLocalScale({2, 2, 2});
        v.send(command);
        EXPECT_TRUE(sameColor(v.picture().color, Color::rgba8(255, 255, 255, 0)));
        EXPECT_TRUE(sameColor(v.camera().backgroundColor, Color::rgba8(1, 2, 3)));
        EXPECT_FLOAT_EQ(v.transform().localScale().x, 2.0f);
        EXPECT_EQ(Settings::backgroundUsedColor, remembered);
        EXPECT_GT(h.logLines.size(), logged) << "a line says what was ignored";
    }
}

// No time is run between sending and checking: unlike images, these commands do not wait.
TEST_F(Animator, CameraColourAndScaleApplyAtOnce) {
    v.send("cambgcolor=RGBA(0.200, 0.102, 0.169, 1.000 )");
    EXPECT_TRUE(sameColor(v.camera().backgroundColor, Constants::colorForCameraBgHearts));
    v.send("setscale=1.3");
    EXPECT_FLOAT_EQ(v.transform().localScale().x, 1.3f);
    EXPECT_FLOAT_EQ(v.transform().localScale().z, 1.3f);
    v.send("setscale=0.75=ignored");  // the value ends at a second "="
    EXPECT_FLOAT_EQ(v.transform().localScale().y, 0.75f);
}

// An image loads 0.1 s after it is sent, so the scale sent second is applied first. The load then
// fits the picture and overwrites that scale, except for Lollipop, where the 1.3 survives.
TEST_F(Animator, OnlyTheLollipopPictureKeepsItsScaleThroughALoad) {
    v.send("image=Lollipop");
    v.send("setscale=1.3");
    v.settle();
    EXPECT_FLOAT_EQ(v.transform().localScale().x, 1.3f);
    v.send("image=Hearts");
    v.send("setscale=1.3");
    v.settle();
    // The square 1280-pixel picture fitted to the 12.8-unit height, 17% over.
    EXPECT_NEAR(v.transform().localScale().x, 1.17f, 1e-3);
    // The command had set z to 1.3 as well; the fit puts it back to 1 and scales only the
    // picture's plane.
    EXPECT_FLOAT_EQ(v.transform().localScale().z, 1.0f);
}

// Valid numbers run from 1 to 18. Anything outside, here 0, 19 and -4, starts again at 1, and the
// corrected number is written back to the settings.
TEST_F(Animator, GeometricTakesTheStoredNumberOrStartsTheRowAgain) {
    for (const auto& [stored, shown] : {std::pair{0, 1}, std::pair{19, 1}, std::pair{-4, 1}, std::pair{18, 18}, std::pair{5, 5}}) {
        SCOPED_TRACE(stored);
        Settings::lastGeometricFileName = stored;
        v.send("image=Geometric");
        v.settle();
        EXPECT_EQ(v.picturePath(), "Backgrounds/" + std::to_string(shown));
        EXPECT_EQ(Settings::lastGeometricFileName, shown);
        EXPECT_EQ(Settings::backgroundUsed, std::to_string(shown));
    }
}

// Covers the two ways to end up without a sprite: Solid, where that is the wanted result, and a
// picture that does not exist. The first must not get in the way of reloading the earlier picture,
// and the second must leave one log line and the scale alone.
TEST_F(Animator, SolidShowsNoPictureAndAMissingPictureIsNoCrash) {
    v.send("image=Solid");
    v.settle();
    EXPECT_EQ(v.picture().sprite, nullptr);
    EXPECT_EQ(v.bg().currentBGGFilename, "Solid") << "what shows now, so the picture before it is loaded again";
    v.send("image=Geometric");
    v.settle();
    EXPECT_EQ(v.picturePath(), "Backgrounds/1") << "the picture comes back";
    v.send("image=Solid");
    v.settle();
    v.send("image=1");
    v.settle();
    EXPECT_EQ(v.picturePath(), "Backgrounds/1") << "also when asked for by its own name";

    // Set to 2 so that a fit done without a sprite would be noticed.
    v.transform().setLocalScale({2, 2, 2});
    v.send("image=NoSuchPicture");
    v.settle();
    EXPECT_EQ(v.picture().sprite, nullptr);
    EXPECT_EQ(h.countLog("Backgrounds/NoSuchPicture"), 1);
    EXPECT_FLOAT_EQ(v.transform().localScale().x, 2.0f) << "nothing to fit";
}

// Repeats the command before the drift has started and again while it runs; neither may add a
// second tween, as two would both be moving the same transform.
TEST_F(Animator, TheDriftCirclesTheViewCentreAndStartsOnlyOnce) {
    v.send("image=move");
    v.send("image=move");
    h.run(0.7);  // the 0.1 s wait and the drift's own 0.5 s delay
    EXPECT_EQ(tweensWithId(BackgroundAnimator::TWEEN_MOVE), 1);
    v.send("image=move");
    h.run(0.2);
    EXPECT_EQ(tweensWithId(BackgroundAnimator::TWEEN_MOVE), 1);
    // The limit inside the loop holds at each step, but a background standing still would pass it
    // too. The greatest distance is therefore kept and must exceed 0.4 by the end.
    float farthest = 0;
    for (int i = 0; i < 360; ++i) {  // one lap
        h.step();
        const engine::Vec3 p = v.transform().position();
        const float d = std::hypot(p.x - rest.x, p.y - rest.y);
        EXPECT_LT(d, 0.56f) << "never far from the centre";
        farthest = std::max(farthest, d);
    }
    EXPECT_GT(farthest, 0.4f) << "it moves round the circle";

    // Takes effect at once, so no time is run before the checks. The position returns to the start
    // and does not stay where the drift had got to.
    v.send("image=offanims");
    EXPECT_EQ(tweensWithId(BackgroundAnimator::TWEEN_MOVE), 0);
    EXPECT_NEAR(v.transform().position().x, rest.x, 1e-4) << "back where it started";
    EXPECT_NEAR(v.transform().position().y, rest.y, 1e-4);
}

// A quarter turn in 0.75 s is 120 degrees a second. After another 0.2 s the angle is 0.95 times
// 120, or 114 degrees, which shows that the second command did not restart the spin.
TEST_F(Animator, SpinAndDriftReplaceEachOther) {
    v.send("image=rotate");
    h.run(0.1 + 0.75);
    EXPECT_NEAR(spin(), -90.0f, 3.0f) << "a quarter turn in 0.75 s, clockwise";
    v.send("image=rotate");
    h.run(0.2);
    EXPECT_EQ(tweensWithId(BackgroundAnimator::TWEEN_ROTATE), 1) << "a running spin is left alone";
    EXPECT_NEAR(spin(), -114.0f, 3.0f);

    // The running spin is stopped and turned back immediately, but the drift's tween appears only
    // after the usual 0.1 s wait. It is counted as alive during its own start delay, so 0.2 s is
    // enough to find it.
    v.send("image=move");
    EXPECT_EQ(tweensWithId(BackgroundAnimator::TWEEN_ROTATE), 0);
    EXPECT_NEAR(spin(), 0.0f, 1e-3) << "turned back";
    h.run(0.2);
    EXPECT_EQ(tweensWithId(BackgroundAnimator::TWEEN_MOVE), 1);

    v.send("image=rotate");
    h.run(0.2);
    EXPECT_EQ(tweensWithId(BackgroundAnimator::TWEEN_MOVE), 0);
    EXPECT_EQ(tweensWithId(BackgroundAnimator::TWEEN_ROTATE), 1);
    EXPECT_NEAR(v.transform().position().y, rest.y, 1e-4);
}

// The tween outlives its one-second move so that it can be rewound. Starting another animation
// removes it and returns the picture to its resting height.
TEST_F(Animator, TheLollipopPictureMovesOntoTheWheelAndBackWhenStopped) {
    v.send("image=Lollipop");
    h.run(0.1 + 1.05);
    EXPECT_NEAR(v.transform().position().y, v.g().circle->transform().position().y, 1e-3) << "on the wheel's centre";
    EXPECT_TRUE(h.engine().tweens().exists(BackgroundAnimator::TWEEN_LOLLIPOP_MOVE)) << "kept for a later rewind";
    v.send("image=move");
    EXPECT_FALSE(h.engine().tweens().exists(BackgroundAnimator::TWEEN_LOLLIPOP_MOVE));
    EXPECT_NEAR(v.transform().position().y, rest.y, 1e-4);
}

// Shrinks from 1 to 0.9 over the duration set here, which must be in place before the command is
// sent. Unlike the Lollipop move, no tween is left on the transform afterwards, though the flag
// stays set.
TEST_F(Animator, TheShrinkEndsByItself) {
    v.bg().scaleAnimationDuration = 2;
    v.transform().setLocalScale({1, 1, 1});
    v.send("image=scale");
    h.run(0.1 + 2.1);
    EXPECT_NEAR(v.transform().localScale().x, 0.9f, 1e-3);
    EXPECT_EQ(h.engine().tweens().isTweeningTarget(&v.transform()), false);
    EXPECT_FALSE(v.bg().useMoveAnimation || v.bg().useRotateAnimation);
    EXPECT_TRUE(v.bg().useScaleAnimation);
}

// The same command switches the cycle on and off, so the outcome depends on the flag, and the test
// first makes sure that it is off.
TEST_F(Animator, TheColourCycleTogglesOnAndOff) {
    v.send("image=offanims");  // clears the selection, so the next toggle turns the cycle on
    ASSERT_FALSE(v.bg().useColorAnimation);
    v.send("color=anim");
    EXPECT_TRUE(v.bg().useColorAnimation);
    EXPECT_EQ(v.picture().color, Color::white());
    // Ends just after the first change is complete, so the colour read next is a settled one and
    // not a blend.
    h.run(5.0 + 3.1);  // waits 5 s, changes over 3 s
    const Color reached = v.picture().color;
    EXPECT_FALSE(sameColor(reached, Color::white())) << "a new colour";
    EXPECT_FLOAT_EQ(reached.a, 1.0f);
    EXPECT_EQ(v.bg().materialColor(), reached);

    // Stopping keeps the colour reached, both on the picture and as the remembered one, and does
    // not return to the white it started from.
    v.send("color=anim");
    EXPECT_FALSE(v.bg().useColorAnimation);
    EXPECT_EQ(v.picture().color, reached) << "back to the picture's own colour";
    EXPECT_EQ(Settings::backgroundUsedColor, reached);
}

}  // namespace
