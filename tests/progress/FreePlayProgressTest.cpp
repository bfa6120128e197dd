/*
 * Checks the record of unlocked free-play items at two levels: as JSON text on its own, and
 * through the Settings calls that look up and unlock items by name. The record tests compare whole
 * texts with DEFAULT_RECORD, which fixes key names, order and values together. The Settings tests
 * begin from the fixture's cleared state and call readAchievements() before asking about items.
 * The price test only compares a table with getItemPrice().
 */
#include "progress/FreePlayProgress.h"
#include "progress/SettingsFixture.h"

#include <gtest/gtest.h>

namespace {
// Written out by hand instead of being taken from the class, so a renamed key, a new order or
// another default makes the tests fail. Only IFPU, IFPWVTU and IFPBGEU are true.
const char* const DEFAULT_RECORD = R"({"IFPU":true,"IFPWVTU":true,"IFPWCIU":false,"IFPWSQU":false,"IFPWTRU":false,"IFPWGEU":false,)"
                                   R"("IFPWPIU":false,"IFPWHEU":false,"IFPWLOU":false,"IFPWLEU":false,"IFPWBIU":false,"IFPWANU":false,)"
                                   R"("IFPWPLU":false,"IFPWSLU":false,"IFPWBLU":false,"IFPWBSU":false,"IFPWHWU":false,"IFPWCHU":false,)"
                                   R"("IFPBGEU":true,"IFPBSOU":false,"IFPBPIU":false,"IFPBHEU":false,"IFPBLOU":false,"IFPBLEU":false,)"
                                   R"("IFPBBIU":false,"IFPBANU":false,"IFPBPLU":false,"IFPBSLU":false,"IFPBBLU":false,"IFPBBSU":false,)"
                                   R"("IFPBHWU":false,"IFPBCHU":false})";
}  // namespace

TEST(FreePlayProgress, NewRecordIsWrittenCharacterForCharacter) {
    EXPECT_EQ(FreePlayProgress().getAsJSON(), DEFAULT_RECORD);
    FreePlayProgress changed;
    // A flag that is false by default is set first, so the match below proves that setFromJSON()
    // replaced the record and did not leave old values standing.
    changed.isFreeplayBGChristmasUnlocked = true;
    changed.setFromJSON("");
    EXPECT_EQ(changed.getAsJSON(), DEFAULT_RECORD);
}

TEST(FreePlayProgress, AnotherKeyOrderReadsTheSameAndMissingKeysReadFalse) {
    FreePlayProgress record;
    // A key left out reads as false even where a new record has true: IFPU is missing here, so
    // free play ends up closed.
    record.setFromJSON(R"({"IFPBCHU":true,"IFPWVTU":true,"IFPWCIU":true,"IFPBGEU":1})");
    EXPECT_FALSE(record.isFreePlayUnlocked);  // no "IFPU": free play stays closed until bought
    EXPECT_TRUE(record.isFreePlayWheelVantroUnlocked);
    EXPECT_TRUE(record.isFreePlayWheelCircleUnlocked);
    EXPECT_TRUE(record.isFreeplayBGChristmasUnlocked);
    EXPECT_FALSE(record.isFreeplayBGGeometricUnlocked);  // 1 is not a JSON true

    FreePlayProgress reversed;
    auto json = nlohmann::ordered_json::parse(DEFAULT_RECORD);
    // ordered_json keeps the order of insertion, so the dump really has its keys reversed. The
    // plain json type would sort them.
    nlohmann::ordered_json backwards = nlohmann::ordered_json::object();
    for (auto it = json.rbegin(); it != json.rend(); ++it) backwards[it.key()] = it.value();
    reversed.setFromJSON(backwards.dump());
    EXPECT_EQ(reversed.getAsJSON(), DEFAULT_RECORD);
}

TEST(FreePlayProgress, TextThatIsNoObjectGivesANewRecordAndOneLogLine) {
    LogCapture log;
    FreePlayProgress record;
    // This flag is true in a new record, so clearing it shows that the bad text resets the record.
    // "true" is valid JSON but no object.
    record.isFreePlayUnlocked = false;
    record.setFromJSON("true");
    EXPECT_EQ(record.getAsJSON(), DEFAULT_RECORD);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("FreePlayProgress"), std::string::npos);
}

TEST_F(SettingsFixture, FirstStartOpensFreePlayTheVantroWheelAndNoOtherItem) {
    Settings::readAchievements();
    EXPECT_TRUE(Settings::isStageUnlocked("FREEPLAY"));
    EXPECT_TRUE(Settings::isFreePlayItemUnlocked("Vantro", false));
    for (auto stage : StageProgress::stageNames()) {
        if (stage != "Vantro") {
            EXPECT_FALSE(Settings::isFreePlayItemUnlocked(std::string(stage), false)) << stage;
        }
        EXPECT_FALSE(Settings::isFreePlayItemUnlocked(std::string(stage), true)) << stage;
    }
    // The menu never locks these two; their flags are stored but no item operation reads them.
    EXPECT_TRUE(Settings::freePlayProgress.isFreeplayBGGeometricUnlocked);
    EXPECT_FALSE(Settings::isFreePlayItemUnlocked("Geometric", true));
    EXPECT_FALSE(Settings::isFreePlayItemUnlocked("Solid", true));
}

TEST_F(SettingsFixture, ItemsOpenOnlyWhereTheyHaveAFlagOfThatKind) {
    Settings::readAchievements();
    // Comparing the whole text shows that a refused unlock changes no stored flag at all, not just
    // the one asked for.
    const std::string before = Settings::freePlayProgress.getAsJSON();
    for (const char* noBackground : {"Circle", "Vantro", "Triangle", "Gear", "Square", "Geometric", "Solid", "Nope"})
        Settings::unlockFreePlayItem(noBackground, true);
    Settings::unlockFreePlayItem("Geometric", false);
    EXPECT_EQ(Settings::freePlayProgress.getAsJSON(), before);

    // Circle was refused as a background above but opens as a wheel. Halloween has both kinds, and
    // opening its background leaves its wheel locked.
    Settings::unlockFreePlayItem("Circle", false);
    EXPECT_TRUE(Settings::isFreePlayItemUnlocked("Circle", false));
    Settings::unlockFreePlayItem("Halloween", true);
    EXPECT_TRUE(Settings::isFreePlayItemUnlocked("Halloween", true));
    EXPECT_FALSE(Settings::isFreePlayItemUnlocked("Halloween", false));
}

TEST(FreePlayPrices, WheelsAndBackgroundsFollowTheTable) {
    struct Row {
        const char* item;
        int wheel;
        int background;
    };
    // -1 means that there is no price of that kind: Circle costs 400 as a wheel and has no
    // background price. Names must match exactly, so "Pizza" gives 400 and 600 but "pizza" gives
    // -1 twice.
    const Row rows[] = {{"Circle", 400, -1},      {"Triangle", 400, -1},      {"Gear", 400, -1},         {"Square", 400, -1},
                        {"Hearts", 400, 600},     {"Leaves", 400, 600},       {"Lollipop", 400, 600},    {"Pizza", 400, 600},
                        {"Birthday", 800, 1000},  {"Animals", 800, 1000},     {"Planets", 800, 1000},    {"Summertime", 1000, 1000},
                        {"Boyslife", 1000, 1000}, {"Backschool", 1000, 1000}, {"Halloween", 1500, 1500}, {"Christmas", 1500, 1500},
                        {"Vantro", -1, -1},       {"Geometric", -1, -1},      {"pizza", -1, -1}};
    for (const Row& row : rows) {
        EXPECT_EQ(Settings::getItemPrice(row.item, false), row.wheel) << row.item;
        EXPECT_EQ(Settings::getItemPrice(row.item, true), row.background) << row.item;
    }
}
