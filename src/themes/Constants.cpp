/*
 * Pairs the colour constants with their field names in a table built at compile time, and hands
 * out a read-only view of it.
 */
#include "themes/Constants.h"

std::span<const NamedColor> Constants::all() {
// One token supplies both the name and the value: VANTRO_NAMED(greyStars) becomes
// NamedColor{"greyStars", Constants::greyStars}, so the two cannot drift apart. Renaming a field
// without its row stops the build, but a new field needs a row added by hand, at its place in the
// declaration order.
#define VANTRO_NAMED(field) \
    NamedColor { #field, Constants::field }
    // Static storage keeps the returned span valid for the rest of the program, and the names
    // point at string literals that live as long.
    static constexpr NamedColor table[] = {
        VANTRO_NAMED(colorRedBallEffect),
        VANTRO_NAMED(colorGreenBallEffect),
        VANTRO_NAMED(colorYellowBallEffect),
        VANTRO_NAMED(colorBlueBallEffect),
        VANTRO_NAMED(colorWhiteBallEffect),
        VANTRO_NAMED(colorForLightBG),
        VANTRO_NAMED(colorForDarkBG),
        VANTRO_NAMED(greyStars),
        VANTRO_NAMED(colorForCameraBgLollipop),
        VANTRO_NAMED(colorForCameraBgHearts),
        VANTRO_NAMED(colorForCameraBgPizza),
        VANTRO_NAMED(colorForCameraBgLeaves),
        VANTRO_NAMED(colorForCameraBgAnimals),
        VANTRO_NAMED(colorForCameraBgBirthday),
        VANTRO_NAMED(colorForCameraBgPlanets),
        VANTRO_NAMED(colorForCameraBgSummertime),
        VANTRO_NAMED(colorForCameraBgBoyslife),
        VANTRO_NAMED(colorForCameraBgBackschool),
        VANTRO_NAMED(colorForCameraBgHalloween),
        VANTRO_NAMED(colorForCameraBgChristmas),
        VANTRO_NAMED(colorForActiveTab),
        VANTRO_NAMED(colorForInActiveTab),
        VANTRO_NAMED(colorForHighlightenBTN),
        VANTRO_NAMED(colorForGrayedBTN),
        VANTRO_NAMED(goldStarColor),
        VANTRO_NAMED(goldStarColorGrayed),
        VANTRO_NAMED(colorIconLocked),
        VANTRO_NAMED(colorIconLockedLess),
        VANTRO_NAMED(colorFullAlpha),
        VANTRO_NAMED(colorHalfAlpha),
        VANTRO_NAMED(colorSummerTimeLevelText),
        VANTRO_NAMED(colorBackschoolLevelText),
        VANTRO_NAMED(colorChristmasLevelText),
        VANTRO_NAMED(colorBackschoolHUDText),
        VANTRO_NAMED(colorDefaultHUDText),
        VANTRO_NAMED(colorHalloweenHUDText),
        VANTRO_NAMED(colorChristmasHUDText),
        VANTRO_NAMED(boughtItemGemColor),
        VANTRO_NAMED(ErrorColorForText),
        VANTRO_NAMED(AllowedColorForText),
        VANTRO_NAMED(PlaceHolderColorForText),
        VANTRO_NAMED(colorWhite),
    };
#undef VANTRO_NAMED
    // The span takes its length from the array, so adding a row needs no count elsewhere.
    return table;
}
