// What the screen is doing now: the menus, free play, a story game, or one stage's menu.
#pragma once
#include <string>

enum class GameMode : int {
    NOT_DEFINED = 0,
    LEVELMENU = 1,
    FREEPLAY = 2,
    STORYMODE = 3,
    STAGEMENU = 4,
    // One value per stage, in the order of the stage menus.
    STAGEMENU_VANTRO = 5,
    STAGEMENU_CIRCLE = 6,
    STAGEMENU_TRIANGLE = 7,
    STAGEMENU_GEAR = 8,
    STAGEMENU_SQUARE = 9,
    STAGEMENU_HEARTS = 10,
    STAGEMENU_LEAVES = 11,
    STAGEMENU_LOLLIPOP = 12,
    STAGEMENU_PIZZA = 13,
    STAGEMENU_BIRTHDAY = 14,
    STAGEMENU_ANIMALS = 15,
    STAGEMENU_PLANETS = 16,
    STAGEMENU_SUMMERTIME = 17,
    STAGEMENU_BOYSLIFE = 18,
    STAGEMENU_BACKSCHOOL = 19,
    STAGEMENU_HALLOWEEN = 20,
    STAGEMENU_CHRISTMAS = 21,
};

/// The value's name ("STORYMODE"), or its number for a value outside the list.
std::string gameModeName(GameMode mode);
