/*
 * Checks the progress record of a stage and the Settings functions that find and change such
 * records by stage name. The plain cases take one StageProgress through its JSON text and back.
 * Most fixture cases call initStagesProgress first, since a lookup finds only records that exist,
 * then change a record through Settings and read it again by name. Prices need no records, as they
 * follow from the name alone.
 */
#include "progress/SettingsFixture.h"
#include "progress/StageProgress.h"

#include <gtest/gtest.h>

namespace {
// Compared as text, so the order of the members and the lack of blanks count as much as the
// values. The adjacent literals join into one string.
const char* const DEFAULT_CIRCLE =
    R"({"name":"Circle","isUnLocked":true,"unlocked2colors":true,"unlocked3colors":false,"unlocked4colors":false,)"
    R"("unlocked5colors":false,"stars2Colors":0,"stars3Colors":0,"stars4Colors":0,"stars5Colors":0,)"
    R"("highScore2Colors":0,"highScore3Colors":0,"highScore4Colors":0,"highScore5Colors":0})";

StageProgress read(const std::string& json, const std::string& name = "Circle") {
    StageProgress record;
    record.stars2Colors = 3;  // whatever was there before must not survive a read
    // Both arguments are strings, so swapping them would still compile; the stage name goes first.
    record.setFromJSON(name, json);
    return record;
}
}  // namespace

TEST(StageProgress, DefaultRecordIsWrittenCharacterForCharacter) {
    StageProgress record;
    record.initDefault("Circle");
    EXPECT_EQ(record.getAsJSON(), DEFAULT_CIRCLE);
    // Empty text is treated as a stage with no saved progress and gives the same record as
    // initDefault.
    EXPECT_EQ(read("").getAsJSON(), DEFAULT_CIRCLE);
}

TEST(StageProgress, ReadingIsForgiving) {
    LogCapture log;
    // Missing members read as false and 0; the stage is open whatever the text said.
    StageProgress sparse = read(R"({"isUnLocked":false,"unlocked4colors":true,"highScore3Colors":2.9})");
    EXPECT_TRUE(sparse.isUnLocked);
    EXPECT_FALSE(sparse.unlocked2colors);
    EXPECT_TRUE(sparse.unlocked4colors);
    EXPECT_EQ(sparse.stars2Colors, 0);
    EXPECT_EQ(sparse.highScore3Colors, 2);
    // The forced value is written out as well, so a stored false is gone after one read and save.
    EXPECT_NE(sparse.getAsJSON().find(R"("isUnLocked":true)"), std::string::npos);

    // The stored name is ignored, numbers truncate toward zero, another order reads the same.
    StageProgress shuffled =
        read(R"({"stars5Colors":-1.7,"name":"Gear","highScore5Colors":1e20,"unlocked3colors":"yes","stars2Colors":2})");
    EXPECT_EQ(shuffled.name, "Circle");
    EXPECT_EQ(shuffled.stars5Colors, -1);
    // 1e20 does not fit an int and is clamped to the largest one; a bare conversion of such a
    // value would be undefined behaviour.
    EXPECT_EQ(shuffled.highScore5Colors, 2147483647);
    // A member of the wrong type counts as missing: "yes" reads as false and the other members are
    // still used.
    EXPECT_FALSE(shuffled.unlocked3colors);
    EXPECT_EQ(shuffled.stars2Colors, 2);
    EXPECT_TRUE(log.lines.empty());
}

TEST(StageProgress, TextThatIsNoObjectGivesTheDefaultAndOneLogLineNamingTheKey) {
    // An array and null are valid JSON but no objects; the other two do not parse at all. All four
    // must end the same way.
    for (const char* text : {"[1,2]", "{\"stars2Colors\":", "null", "garbage"}) {
        // Created anew for each text, so the count of one line applies to that text alone.
        LogCapture log;
        EXPECT_EQ(read(text).getAsJSON(), DEFAULT_CIRCLE) << text;
        // ASSERT rather than EXPECT, because the next line reads the first element, which an empty
        // vector does not have.
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_NE(log.lines[0].find("StageProgress_Circle"), std::string::npos);
    }
}

TEST_F(SettingsFixture, StagesAreCreatedInRecordOrderAllOpenWithTheirTwoColourLevel) {
    Settings::initStagesProgress();
    ASSERT_EQ(Settings::stageProgressArray.size(), 17u);
    EXPECT_EQ(Settings::stageProgressArray.front().name, "Halloween");
    EXPECT_EQ(Settings::stageProgressArray[15].name, "Circle");
    EXPECT_EQ(Settings::stageProgressArray.back().name, "Christmas");
    for (const auto& r : Settings::stageProgressArray) EXPECT_TRUE(r.isUnLocked && r.unlocked2colors) << r.name;
}

// One row of the score table: the points of a game and the stars they must give.
struct StarCase {
    int score;
    int stars;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one of SettingsFixture.
class StarRuleTest : public SettingsFixture, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarRuleTest, ScoreGivesStarsAndRaisesTheBestScore) {
    Settings::initStagesProgress();
    Settings::setStarsForStage("Gear", 3, GetParam().score);
    StageProgress* gear = Settings::getStageProgressForName("Gear");
    EXPECT_EQ(gear->stars3Colors, GetParam().stars);
    EXPECT_EQ(gear->highScore3Colors, GetParam().score);
    // The score was for three colours, so the neighbouring levels must stay at zero.
    EXPECT_EQ(gear->stars2Colors, 0);
    EXPECT_EQ(gear->highScore4Colors, 0);
}

// The rows sit on both sides of each limit: 14 and 15 for the first star, 29 and 30 for the
// second, 49 and 50 for the third. 120 shows that a higher score adds no fourth.
INSTANTIATE_TEST_SUITE_P(Scores, StarRuleTest,
                         ::testing::Values(StarCase{0, 0}, StarCase{14, 0}, StarCase{15, 1}, StarCase{29, 1}, StarCase{30, 2},
                                           StarCase{49, 2}, StarCase{50, 3}, StarCase{120, 3}));

TEST_F(SettingsFixture, StarsAndBestScoresOnlyEverRise) {
    Settings::initStagesProgress();
    Settings::setStarsForStage("Pizza", 4, 35);
    // 16 points alone would give one star, but the two stars and the 35 points from the game
    // before must stay.
    Settings::setStarsForStage("Pizza", 4, 16);
    StageProgress* pizza = Settings::getStageProgressForName("Pizza");
    EXPECT_EQ(pizza->stars4Colors, 2);
    EXPECT_EQ(pizza->highScore4Colors, 35);
    // A colour count that is no level changes nothing at all, not even a best score.
    StageProgress before = *pizza;
    // 999 beats the stored 35 and would earn three stars, so a write to any level would show up.
    for (int colors : {6, 1, 0, -3}) Settings::setStarsForStage("Pizza", colors, 999);
    // The pointer refers to the live record while "before" is a copy, which is why the two can be
    // compared after the calls.
    EXPECT_EQ(pizza->getAsJSON(), before.getAsJSON());
    Settings::setStarsForStage("Nowhere", 2, 50);  // no record: nothing happens
}

TEST_F(SettingsFixture, ColourLevelsOpenOneByOneAndTwoIsAlreadyOpen) {
    Settings::initStagesProgress();
    std::string before = Settings::getStageProgressForName("Hearts")->getAsJSON();
    // Three calls without effect: level 2 is open from the start, 6 is no level, and the last name
    // has no record.
    Settings::unlockColors("Hearts", 2);
    Settings::unlockColors("Hearts", 6);
    Settings::unlockColors("Nowhere", 3);
    EXPECT_EQ(Settings::getStageProgressForName("Hearts")->getAsJSON(), before);
    // Opening four colours leaves three closed, so unlockColors does not enforce an order of
    // levels.
    Settings::unlockColors("Hearts", 4);
    StageProgress* hearts = Settings::getStageProgressForName("Hearts");
    EXPECT_FALSE(hearts->unlocked3colors);
    EXPECT_TRUE(hearts->unlocked4colors);
}

TEST_F(SettingsFixture, SpecialNamesHaveNoRecord) {
    Settings::initStagesProgress();
    Settings::readAchievements();
    EXPECT_EQ(Settings::getStageProgressForName("FREEPLAY"), nullptr);
    EXPECT_EQ(Settings::getStageProgressForName("10 CREDITS"), nullptr);
    EXPECT_EQ(Settings::getStageProgressForName("vantro"), nullptr);
    EXPECT_TRUE(log.contains("10 CREDITS"));

    EXPECT_TRUE(Settings::isStageUnlocked("FREEPLAY"));
    EXPECT_FALSE(Settings::isStageCompleted("FREEPLAY"));
    // Free play keeps its lock in freePlayProgress instead of in a stage record, so this flag
    // alone decides the answer.
    Settings::freePlayProgress.isFreePlayUnlocked = false;
    EXPECT_FALSE(Settings::isStageUnlocked("FREEPLAY"));
    Settings::unlockLevel("FREEPLAY");
    EXPECT_TRUE(Settings::freePlayProgress.isFreePlayUnlocked);
    // An unknown name counts as locked, and unlocking it must simply return.
    EXPECT_FALSE(Settings::isStageUnlocked("Misspelled"));
    Settings::unlockLevel("Misspelled");
}

TEST_F(SettingsFixture, StageIsCompletedWhenAllFourLevelsHaveAStar) {
    Settings::initStagesProgress();
    // 15 is the lowest score that earns a star. Three of the four levels have one after this loop,
    // which is not enough.
    for (int colors : {2, 3, 4}) Settings::setStarsForStage("Vantro", colors, 15);
    EXPECT_FALSE(Settings::isStageCompleted("Vantro"));
    Settings::setStarsForStage("Vantro", 5, 15);
    EXPECT_TRUE(Settings::isStageCompleted("Vantro"));
    EXPECT_FALSE(Settings::isStageCompleted("Circle"));
}

TEST_F(SettingsFixture, PricesOfColourLevelsAndSpecialItems) {
    // The last two rows show the fallback: an unknown name costs 300, and since case matters
    // "christmas" does too, while "Christmas" costs 1000.
    const std::pair<const char*, int> colourPrices[] = {{"Vantro", 300},     {"Circle", 300},      {"Triangle", 300},   {"Gear", 300},
                                                        {"Square", 300},     {"Hearts", 300},      {"Leaves", 300},     {"Lollipop", 300},
                                                        {"Pizza", 300},      {"Birthday", 500},    {"Animals", 500},    {"Planets", 500},
                                                        {"Summertime", 700}, {"Boyslife", 700},    {"Backschool", 700}, {"Halloween", 1000},
                                                        {"Christmas", 1000}, {"NoSuchStage", 300}, {"christmas", 300}};
    for (auto [stage, gems] : colourPrices) EXPECT_EQ(Settings::getStageColorsPrice(stage), gems) << stage;
    EXPECT_EQ(Settings::getStagePrice("FREEPLAY"), 100);
    EXPECT_EQ(Settings::getStagePrice("10 CREDITS"), 800);
    // An ordinary stage has no price of its own, only prices for its colour levels; -1 stands for
    // that and is not an amount of gems.
    EXPECT_EQ(Settings::getStagePrice("Vantro"), -1);
}
