// The game's named colours, given as 8-bit RGBA and kept as float colours, plus the one
// shared tween-id prefix. Immutable: nothing to reset between tests.
#pragma once
#include <span>
#include <string_view>

#include "engine/Math.h"

// One row of the table behind Constants::all(). The name is a view and owns nothing, so its text
// must outlive the row; the table uses string literals.
struct NamedColor {
    std::string_view name;
    engine::Color color;
};

// A holder of static constexpr members that needs no instance. They are implicitly inline, so the
// header can be included in many sources without duplicate definitions.
struct Constants {
    using Color = engine::Color;

    // WheelCatalog::colorForTag returns this and the next four for the ball tags, so a change here
    // reaches whatever is coloured by tag.
    static constexpr Color colorRedBallEffect = Color::rgba8(195, 16, 30, 255);
    static constexpr Color colorGreenBallEffect = Color::rgba8(113, 167, 58, 255);
    static constexpr Color colorYellowBallEffect = Color::rgba8(228, 182, 33, 255);
    static constexpr Color colorBlueBallEffect = Color::rgba8(90, 135, 181, 255);
    // Slightly grey at 228 per channel, unlike the pure white of colorWhite.
    static constexpr Color colorWhiteBallEffect = Color::rgba8(228, 228, 228, 255);
    // Named after the background, not the shade: this one is nearly black and colorForDarkBG
    // nearly white.
    static constexpr Color colorForLightBG = Color::rgba8(30, 30, 30, 255);
    static constexpr Color colorForDarkBG = Color::rgba8(248, 248, 248, 255);
    static constexpr Color greyStars = Color::rgba8(128, 128, 128, 255);
    static constexpr Color colorForCameraBgLollipop = Color::rgba8(254, 141, 149, 255);
    static constexpr Color colorForCameraBgHearts = Color::rgba8(51, 26, 43, 255);
    static constexpr Color colorForCameraBgPizza = Color::rgba8(213, 199, 149, 255);
    static constexpr Color colorForCameraBgLeaves = Color::rgba8(0, 169, 158, 255);
    static constexpr Color colorForCameraBgAnimals = Color::rgba8(197, 243, 233, 255);
    static constexpr Color colorForCameraBgBirthday = Color::rgba8(0, 170, 213, 255);
    // Alpha is 0 here and in colorForCameraBgSummertime, while the other camera backgrounds have
    // 255. Code that blends by alpha would treat these two as fully transparent.
    static constexpr Color colorForCameraBgPlanets = Color::rgba8(0, 255, 0, 0);
    static constexpr Color colorForCameraBgSummertime = Color::rgba8(249, 229, 199, 0);
    static constexpr Color colorForCameraBgBoyslife = Color::rgba8(173, 206, 242, 255);
    static constexpr Color colorForCameraBgBackschool = Color::rgba8(255, 253, 240, 255);
    static constexpr Color colorForCameraBgHalloween = Color::rgba8(0, 48, 43, 255);
    // Equal to the Halloween background but a separate constant, so changing one leaves the other
    // as it is.
    static constexpr Color colorForCameraBgChristmas = Color::rgba8(0, 48, 43, 255);
    static constexpr Color colorForActiveTab = Color::rgba8(251, 199, 24, 255);
    static constexpr Color colorForInActiveTab = Color::rgba8(58, 58, 58, 255);
    static constexpr Color colorForHighlightenBTN = Color::rgba8(251, 199, 24, 255);
    static constexpr Color colorForGrayedBTN = Color::rgba8(169, 169, 169, 255);
    static constexpr Color goldStarColor = Color::rgba8(255, 241, 193, 255);
    // Black at 115/255, about 45% opacity, so blending it darkens what lies beneath instead of
    // painting a grey.
    static constexpr Color goldStarColorGrayed = Color::rgba8(0, 0, 0, 115);
    // White at about 20% opacity; colorIconLockedLess has about 50%.
    static constexpr Color colorIconLocked = Color::rgba8(255, 255, 255, 50);
    static constexpr Color colorIconLockedLess = Color::rgba8(255, 255, 255, 128);
    static constexpr Color colorFullAlpha = Color::rgba8(255, 255, 255, 255);
    // 150/255 is about 59% opacity, not exactly half.
    static constexpr Color colorHalfAlpha = Color::rgba8(255, 255, 255, 150);
    static constexpr Color colorSummerTimeLevelText = Color::rgba8(4, 138, 148, 255);
    static constexpr Color colorBackschoolLevelText = Color::rgba8(54, 113, 169, 255);
    static constexpr Color colorChristmasLevelText = Color::rgba8(245, 165, 205, 255);
    static constexpr Color colorBackschoolHUDText = Color::rgba8(140, 140, 140, 255);
    static constexpr Color colorDefaultHUDText = Color::rgba8(255, 255, 255, 255);
    static constexpr Color colorHalloweenHUDText = Color::rgba8(225, 150, 16, 255);
    static constexpr Color colorChristmasHUDText = Color::rgba8(225, 150, 16, 255);
    static constexpr Color boughtItemGemColor = Color::rgba8(17, 255, 19, 255);
    static constexpr Color ErrorColorForText = Color::rgba8(220, 22, 42, 255);
    static constexpr Color AllowedColorForText = Color::rgba8(90, 150, 45, 255);
    static constexpr Color PlaceHolderColorForText = Color::rgba8(50, 50, 50, 128);
    // Opaque white, as are colorFullAlpha and colorDefaultHUDText, so a value alone does not
    // identify a field; the name in all() does.
    static constexpr Color colorWhite = Color::rgba8(255, 255, 255, 255);

    /// Prefix of the stage menu's animation ids.
    static constexpr std::string_view TWEEN_IDS_INSTAGEMENU = "TWEENID_STAGESEL_";

    /// Every colour above with its field name, in declaration order (for tools and logs).
    static std::span<const NamedColor> all();
};
