/*
 * Checks the shared static state of Settings: which wheel and colour count apply in a game mode,
 * how stage-menu modes and stage names map to each other, and what the JSON dump holds. The
 * fixture cases write the static fields directly and read the outcome back through getters or
 * toJson. The dump doubles as a snapshot, so one comparison of two dumps covers each field it
 * contains. The mapping case is a plain TEST, because the functions it calls take their whole
 * input as an argument.
 */
#include "progress/SettingsFixture.h"

#include <gtest/gtest.h>

TEST_F(SettingsFixture, ColoursAndWheelFollowTheStoryOnlyInStoryMode) {
    // The story pair (4, "Pizza") and the free-play pair (2, "Gear") differ in both parts, so a
    // getter that reads from the wrong pair cannot pass by chance.
    Settings::currentColorsNumber = 4;
    Settings::currentWheelName = "Pizza";
    Settings::freePlayWheelColors = 2;
    Settings::freePlayWheelName = "Gear";
    // STAGEMENU_PIZZA is a telling case: its own stage is Pizza, yet the getters must still give
    // the free-play values, 2 and "Gear".
    for (GameMode mode : {GameMode::LEVELMENU, GameMode::FREEPLAY, GameMode::STAGEMENU, GameMode::STAGEMENU_PIZZA, GameMode::NOT_DEFINED}) {
        Settings::currentGameMode = mode;
        EXPECT_EQ(Settings::getColorsForWheelInCurrentMode(), 2) << gameModeName(mode);
        EXPECT_EQ(Settings::getWheelNameInCurrentMode(), "Gear") << gameModeName(mode);
    }
    // Nothing but the mode changes here, so the switch to 4 and "Pizza" can come from the mode
    // alone.
    Settings::currentGameMode = GameMode::STORYMODE;
    EXPECT_EQ(Settings::getColorsForWheelInCurrentMode(), 4);
    EXPECT_EQ(Settings::getWheelNameInCurrentMode(), "Pizza");
}

TEST(SettingsGameModes, StageMenuModesAndStageNamesMapBothWays) {
    // Row order matters: the loop below expects the enum values to run on without a gap, from 5
    // for Vantro to 21 for Christmas. A new stage mode has to be added at the place its value has.
    const std::pair<GameMode, const char*> table[] = {
        {GameMode::STAGEMENU_VANTRO, "Vantro"},         {GameMode::STAGEMENU_CIRCLE, "Circle"},
        {GameMode::STAGEMENU_TRIANGLE, "Triangle"},     {GameMode::STAGEMENU_GEAR, "Gear"},
        {GameMode::STAGEMENU_SQUARE, "Square"},         {GameMode::STAGEMENU_HEARTS, "Hearts"},
        {GameMode::STAGEMENU_LEAVES, "Leaves"},         {GameMode::STAGEMENU_LOLLIPOP, "Lollipop"},
        {GameMode::STAGEMENU_PIZZA, "Pizza"},           {GameMode::STAGEMENU_BIRTHDAY, "Birthday"},
        {GameMode::STAGEMENU_ANIMALS, "Animals"},       {GameMode::STAGEMENU_PLANETS, "Planets"},
        {GameMode::STAGEMENU_SUMMERTIME, "Summertime"}, {GameMode::STAGEMENU_BOYSLIFE, "Boyslife"},
        {GameMode::STAGEMENU_BACKSCHOOL, "Backschool"}, {GameMode::STAGEMENU_HALLOWEEN, "Halloween"},
        {GameMode::STAGEMENU_CHRISTMAS, "Christmas"}};
    int expectedValue = 5;
    for (auto [mode, name] : table) {
        // The macro evaluates its arguments once, so the counter moves on by exactly one per row.
        EXPECT_EQ(static_cast<int>(mode), expectedValue++);
        EXPECT_EQ(Settings::getWheelNameForGameMode(mode), name);
        EXPECT_EQ(Settings::getGameStateForWheelName(name), mode);
    }
    // Modes without a stage of their own, and even a value outside the table, give an empty name.
    for (GameMode other : {GameMode::NOT_DEFINED, GameMode::LEVELMENU, GameMode::FREEPLAY, GameMode::STORYMODE, GameMode::STAGEMENU,
                           static_cast<GameMode>(99)})
        EXPECT_EQ(Settings::getWheelNameForGameMode(other), "");
    // Names match exactly: a different case, a trailing blank or the name of a mode finds no
    // stage.
    for (const char* other : {"vantro", "FREEPLAY", "", "Geometric", "Vantro "})
        EXPECT_EQ(Settings::getGameStateForWheelName(other), GameMode::NOT_DEFINED) << other;
}

TEST_F(SettingsFixture, ResetRestoresEveryStartValue) {
    // Taken before anything is read or changed, so it is the baseline for the comparison after
    // reset().
    const auto fresh = Settings::toJson();
    EXPECT_EQ(fresh["currentGameMode"], "LEVELMENU");
    EXPECT_EQ(fresh["gemsValue"], 0);
    EXPECT_EQ(fresh["userAccountLogin"], "");
    EXPECT_EQ(fresh["playSoundsMusic"], false);
    EXPECT_EQ(fresh["firstRunDate"], 0);

    // Stars are stored only for a stage that has a record, so the settings are read before
    // setStarsForStage is called.
    Settings::readSettings();
    Settings::setStarsForStage("Vantro", 2, 50);
    Settings::currentGameMode = GameMode::STORYMODE;
    Settings::christmasThemeWasAlreadySet = true;
    Settings::applySoundSwitch = [](bool) {};
    // Guards the check that follows: if the changes above left no trace in the dump, a reset()
    // that did nothing would pass too.
    ASSERT_NE(Settings::toJson(), fresh);
    Settings::reset();
    EXPECT_EQ(Settings::toJson(), fresh);
    // The sound callback and the preferences pointer are not part of the dump, so each needs its
    // own check.
    EXPECT_FALSE(Settings::applySoundSwitch);
    EXPECT_EQ(Settings::prefs(), nullptr);
}

TEST_F(SettingsFixture, DumpNamesEveryFieldInDeclarationOrder) {
    Settings::readSettings();
    const auto state = Settings::toJson();
    // Keys are collected in iteration order. "gemsValue" comes before "bonusContinueCount", so the
    // test passes only while toJson returns a type that keeps insertion order instead of sorting
    // its keys.
    std::vector<std::string> keys;
    for (auto& [key, value] : state.items()) keys.push_back(key);
    const std::vector<std::string> expected = {"gemsValue",
                                               "bonusContinueCount",
                                               "highScoreValue",
                                               "highLevelValue",
                                               "gamesPlayedValue",
                                               "LBFiltersDate",
                                               "LBFiltersOS",
                                               "userAccountLogin",
                                               "userAccountPassword",
                                               "timePlayed",
                                               "gameRunCounter",
                                               "userHasRatedTheApp",
                                               "wasVersionChecked",
                                               "newestVersionAvailable",
                                               "isUpdateAvailable",
                                               "userHasUpdatedTheApp",
                                               "playBackgroundMusic",
                                               "playSoundsMusic",
                                               "backgroundUsed",
                                               "backgroundUsedColor",
                                               "currentLangCode",
                                               "playVoiceMessages",
                                               "firstRunDate",
                                               "stageProgressArray",
                                               "freePlayProgress",
                                               "userThemeForWheelAndDots",
                                               "userColorsForWheelAndDots",
                                               "userWheelTheme",
                                               "isNetworkAvailable",
                                               "currentGameMode",
                                               "currentColorsNumber",
                                               "currentWheelName",
                                               "freePlayWheelName",
                                               "freePlayWheelColors",
                                               "freePlayWheelTheme",
                                               "freePlaySolidColor",
                                               "useRandomGeometric",
                                               "summerThemeWasAlreadySet",
                                               "backToSchoolThemeWasAlreadySet",
                                               "halloweenThemeWasAlreadySet",
                                               "christmasThemeWasAlreadySet",
                                               "lastGeometricFileName"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(state["stageProgressArray"].size(), 17u);
    // The records have an order of their own: Halloween comes first here, while the game modes
    // start with Vantro.
    EXPECT_EQ(state["stageProgressArray"][0]["name"], "Halloween");
    EXPECT_EQ(state["freePlayProgress"]["IFPU"], true);
    EXPECT_FLOAT_EQ(state["freePlaySolidColor"]["r"].get<float>(), 0.58f);
}
