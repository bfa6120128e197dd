// The seasonal themes the game scene applies when it starts, chosen by the platform's date.
#include "ThemeScene.h"

#include "engine/PlayerPrefs.h"
#include "harness/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

// A player-state folder of its own, removed at the end of the test.
struct PrefsFolder {
    // Declared before path because members are built in order: path is read from temp, and the
    // folder has to exist by then. Members are destroyed in reverse, so the folder goes last.
    TempFolder temp;
    const std::string path = temp.str();
    // Written before a scene reads it, as an earlier run of the game would have.
    void store(const std::map<std::string, std::string>& strings, const std::map<std::string, bool>& bools = {}) {
        // The prefs object lives for this call only, so it is gone before a scene opens the same
        // folder.
        engine::PlayerPrefs prefs(path);
        for (const auto& [k, v] : strings) prefs.setString(k, v);
        for (const auto& [k, v] : bools) prefs.setBool(k, v);
    }
};

// Builds the configuration for a scene started on a chosen date. Tests about a single start take
// the default prefs; those that carry state from one run to the next pass a PrefsFolder path, so
// that two scenes read the same stored values.
SceneHarness::Config on(const std::string& date, const std::string& prefs = ":memory:") {
    SceneHarness::Config c;
    c.prefs = prefs;
    c.date = date;
    return c;
}

struct SeasonCase {
    std::string date;
    std::string theme;  // "" when no seasonal theme applies
    // GoogleTest finds this friend through the argument's type and uses it to print the parameter
    // of a failed case, e.g. "2025-06-30 -> none".
    friend void PrintTo(const SeasonCase& c, std::ostream* os) { *os << c.date << " -> " << (c.theme.empty() ? "none" : c.theme); }
};

struct SeasonByDate : ::testing::TestWithParam<SeasonCase> {};

// Both ends of every window and the days just outside them.
INSTANTIATE_TEST_SUITE_P(Calendar, SeasonByDate,
                         ::testing::Values(SeasonCase{"2025-06-30", ""}, SeasonCase{"2025-07-01", "Summertime"},
                                           SeasonCase{"2025-08-31", "Summertime"}, SeasonCase{"2025-09-01", "Backschool"},
                                           SeasonCase{"2025-09-10", "Backschool"}, SeasonCase{"2025-09-11", ""},
                                           SeasonCase{"2025-10-19", ""}, SeasonCase{"2025-10-20", "Halloween"},
                                           SeasonCase{"2025-10-31", "Halloween"}, SeasonCase{"2024-11-01", "Halloween"},
                                           SeasonCase{"2025-11-02", ""}, SeasonCase{"2025-12-17", ""},
                                           SeasonCase{"2025-12-18", "Christmas"}, SeasonCase{"2025-12-27", "Christmas"},
                                           SeasonCase{"2025-12-28", ""}, SeasonCase{"2026-01-01", ""}, SeasonCase{"2024-02-29", ""}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and each name must be unique. The dates differ from
                             // row to row, which keeps the names apart, and the dashes are
                             // replaced: "2025-07-01" with Summertime becomes
                             // 2025_07_01_Summertime.
                             std::string name = info.param.date + "_" + (info.param.theme.empty() ? "none" : info.param.theme);
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// Starts a scene on the row's date and derives each expectation from the theme name alone, so a
// new row needs no code here unless its wheel uses another colour count or the theme has figures
// or sounds of its own.
TEST_P(SeasonByDate, TheSceneStartShowsTheSeasonsWheelAndBackgroundOrThePlayersOwn) {
    const SeasonCase& c = GetParam();
    SceneHarness h(on(c.date));
    ThemeView v{h};
    v.settle();
    const bool christmas = c.theme == "Christmas";
    if (c.theme.empty()) {
        // The player's own: a fresh player has the three-colour Vantro wheel on the geometric background.
        EXPECT_EQ(v.wheelPath(), "PlayerThemes/Wheels/3 colors/Vantro/Wheel");
        EXPECT_EQ(v.picturePath(), "Backgrounds/1");
        EXPECT_EQ(h.countLog("Seasonal theme"), 0);
    } else {
        // The Christmas wheel comes from the 4-colour folder, the other seasons' from the 3-colour
        // one. For 2025-12-18 the path is "PlayerThemes/Wheels/4 colors/Christmas/Wheel".
        EXPECT_EQ(v.wheelPath(), "PlayerThemes/Wheels/" + std::string(christmas ? "4" : "3") + " colors/" + c.theme + "/Wheel");
        EXPECT_EQ(v.picturePath(), "Backgrounds/" + c.theme);
        EXPECT_EQ(Settings::backgroundUsed, c.theme);
    }
    // Each flag is compared with its own season, so a row also proves that the other three flags
    // stayed false; with an empty theme all four must be false.
    EXPECT_EQ(Settings::summerThemeWasAlreadySet, c.theme == "Summertime");
    EXPECT_EQ(Settings::backToSchoolThemeWasAlreadySet, c.theme == "Backschool");
    EXPECT_EQ(Settings::halloweenThemeWasAlreadySet, c.theme == "Halloween");
    EXPECT_EQ(Settings::christmasThemeWasAlreadySet, christmas);
    // Only the look changes: the player's choices stay as they were.
    EXPECT_EQ(Settings::freePlayWheelName, "Vantro");
    // Still 3 at Christmas, although the wheel on screen then has four colours.
    EXPECT_EQ(Settings::freePlayWheelColors, 3);
    EXPECT_EQ(Settings::freePlayWheelTheme, "Geometric");
    // The seasonal figures and sounds come with their season only.
    EXPECT_EQ(v.shown(v.g().prefabHalloweenBatAnim), c.theme == "Halloween");
    EXPECT_EQ(v.shown(v.g().prefabChristmasSnowAnim), christmas);
    EXPECT_EQ(v.shown(v.g().ChristmasSantaAnim), christmas);
    AudioManager& m = *v.g().audioManager;
    EXPECT_EQ(v.playing(m.backgroundSoundHalloween), c.theme == "Halloween");
    EXPECT_EQ(v.playing(m.backgroundSoundChristmas), christmas);
}

// When the stored background theme already equals the season's, nothing seasonal is applied: no
// log line and no flag. The wheel stays the player's Gear rather than the Halloween one, while the
// bats still appear because they follow the background.
TEST(SeasonalTheme, APlayerWhoseThemeIsTheSeasonsGetsTheirOwnWheelWithIt) {
    PrefsFolder folder;
    // The colour count is left out, so the expected path below rests on the default of three.
    folder.store({{"freePlayWheelTheme", "Halloween"}, {"freePlayWheelName", "Gear"}});
    SceneHarness h(on("2025-10-25", folder.path));
    ThemeView v{h};
    v.settle();
    EXPECT_FALSE(Settings::halloweenThemeWasAlreadySet);
    EXPECT_EQ(h.countLog("Seasonal theme"), 0);
    EXPECT_EQ(v.wheelPath(), "PlayerThemes/Wheels/3 colors/Gear/Wheel");
    EXPECT_EQ(v.picturePath(), "Backgrounds/Halloween") << "their own background theme is Halloween";
    EXPECT_TRUE(v.shown(v.g().prefabHalloweenBatAnim));
}

// Runs the game twice on one folder for each season. The first run applies the theme and stores
// the flag on quitting; the second reads the flag and shows the player's own wheel.
TEST(SeasonalTheme, SummerAndBackToSchoolApplyOncePerInstallation) {
    for (const auto& [date, flag] :
         {std::pair{"2025-07-15", "summerThemeWasAlreadySet"}, std::pair{"2025-09-05", "backToSchoolThemeWasAlreadySet"}}) {
        SCOPED_TRACE(date);
        PrefsFolder folder;
        {
            // The inner block ends this run before the prefs are read back and before the second
            // scene starts. The count is checked without settling, as the theme has already been
            // applied when the harness is ready.
            SceneHarness first(on(date, folder.path));
            EXPECT_EQ(first.countLog("Seasonal theme"), 1);
            first.engine().notifyApplicationQuit();  // the game saves everything as it quits
        }
        {
            engine::PlayerPrefs stored(folder.path);
            EXPECT_TRUE(stored.getBool(flag, false));
            EXPECT_EQ(stored.getString("freePlayWheelTheme"), "Geometric") << "the seasonal look is never stored as a choice";
        }
        SceneHarness again(on(date, folder.path));
        ThemeView v{again};
        v.settle();
        EXPECT_EQ(again.countLog("Seasonal theme"), 0);
        EXPECT_EQ(v.wheelPath(), "PlayerThemes/Wheels/3 colors/Vantro/Wheel");
    }
}

// Unlike summer and back to school, these two flags last for a run and are not stored. A reload of
// the scene inside the run finds the flag set, while a new run on the same folder starts without
// it and applies the season again.
TEST(SeasonalTheme, HalloweenAndChristmasComeBackInEveryRunButOnlyOnceInARun) {
    for (const char* date : {"2025-10-25", "2025-12-24"}) {
        SCOPED_TRACE(date);
        PrefsFolder folder;
        {
            SceneHarness first(on(date, folder.path));
            EXPECT_EQ(first.countLog("Seasonal theme"), 1);
            // The game scene starts again in the same run: the season is not applied twice.
            first.engine().loadScene("game");
            first.step(30);
            // Looked up by its tag after the reload, so that the checks read the controller of the
            // scene now loaded and not one from before.
            auto* c = first.scene().findWithTag("GameController")->getComponent<GameControllerScript>();
            auto* wheel = c->circle->getComponent<engine::SpriteRenderer>();
            ASSERT_TRUE(wheel->sprite);
            EXPECT_EQ(wheel->sprite->path, "PlayerThemes/Wheels/3 colors/Vantro/Wheel") << "the player's own wheel this time";
            EXPECT_EQ(c->gameBackground->renderer()->sprite->path, "Backgrounds/1");
            // The count covers the whole run, both scene starts included, so 1 means that the
            // second start added nothing.
            EXPECT_EQ(first.countLog("Seasonal theme"), 1);
            first.engine().notifyApplicationQuit();
        }
        {
            engine::PlayerPrefs stored(folder.path);
            // The key itself must be absent; reading the flag with a default of false could not
            // tell an absent key from a stored false.
            EXPECT_FALSE(stored.hasKey("halloweenThemeWasAlreadySet"));
            EXPECT_FALSE(stored.hasKey("christmasThemeWasAlreadySet"));
        }
        SceneHarness nextRun(on(date, folder.path));
        EXPECT_EQ(nextRun.countLog("Seasonal theme"), 1);
    }
}

// Stores the summer flag alone. A summer date then applies nothing, while a September date on the
// same folder still gets Backschool.
TEST(SeasonalTheme, AStoredFlagSkipsOnlyItsOwnSeason) {
    PrefsFolder folder;
    folder.store({}, {{"summerThemeWasAlreadySet", true}});
    {
        SceneHarness summer(on("2025-08-01", folder.path));
        EXPECT_EQ(summer.countLog("Seasonal theme"), 0);
    }
    SceneHarness school(on("2025-09-02", folder.path));
    EXPECT_EQ(school.countLog("Seasonal theme: Backschool"), 1);
    // The flag came from the folder, not from this September start, which shows that loading it
    // does not depend on the date.
    EXPECT_TRUE(Settings::summerThemeWasAlreadySet);
}

// The seasonal look holds until the next background change. Choosing another theme must also hide
// the snow and Santa and stop the Christmas sound, not just swap the picture.
TEST(SeasonalTheme, TheNextFreePlayChangeReplacesTheSeasonalLook) {
    SceneHarness h(on("2025-12-20"));
    ThemeView v{h};
    v.settle();
    // An assertion that ends the test, because the checks below would pass without proving
    // anything if Christmas had never been shown.
    ASSERT_EQ(v.picturePath(), "Backgrounds/Christmas");
    // As the free-play menu does when the player picks a theme.
    Settings::freePlayWheelTheme = "Pizza";
    v.g().setBgForWheelTheme(Settings::freePlayWheelTheme);
    v.settle();
    EXPECT_EQ(v.picturePath(), "Backgrounds/Pizza");
    EXPECT_FALSE(v.shown(v.g().prefabChristmasSnowAnim));
    EXPECT_FALSE(v.shown(v.g().ChristmasSantaAnim));
    EXPECT_FALSE(v.playing(v.g().audioManager->backgroundSoundChristmas));
}

}  // namespace
