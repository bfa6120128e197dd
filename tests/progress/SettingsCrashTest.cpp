// The game is killed (SIGKILL) in the middle of saving, many times over: what the next start
// reads is always exactly one complete save, never older than the last one that finished.
#include "progress/SettingsFixture.h"

#include "harness/KilledWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <random>

namespace {
// Every stored value of save number n is derived from n, so a mixed store is visible.
void fillFromSaveNumber(int n) {
    Settings::gemsValue = n;
    Settings::highScoreValue = n * 2;
    Settings::bonusContinueCount = n % 1000;
    Settings::timePlayed = static_cast<float>(n) / 4;
    Settings::freePlayWheelColors = 2 + n % 4;
    Settings::currentLangCode = "lang" + std::to_string(n);
    Settings::freePlayProgress.isFreeplayBGPlanetsUnlocked = n % 2 == 1;
    for (auto& record : Settings::stageProgressArray) record.highScore5Colors = n;
}

void expectOneWholeSave(int n) {
    EXPECT_EQ(Settings::highScoreValue, n * 2);
    EXPECT_EQ(Settings::bonusContinueCount, n % 1000);
    EXPECT_EQ(Settings::timePlayed, static_cast<float>(n) / 4);
    EXPECT_EQ(Settings::freePlayWheelColors, 2 + n % 4);
    EXPECT_EQ(Settings::currentLangCode, "lang" + std::to_string(n));
    EXPECT_EQ(Settings::freePlayProgress.isFreeplayBGPlanetsUnlocked, n % 2 == 1);
    for (auto& record : Settings::stageProgressArray) EXPECT_EQ(record.highScore5Colors, n) << record.name;
}
}  // namespace

TEST_F(SettingsFixture, AGameKilledWhileSavingKeepsTheLastCompleteSave) {
    std::mt19937 rng(std::random_device{}());
    int lastFinished = 0;
    int runs = 0;
    for (int round = 0; round < 30; ++round) {
        // The parent holds no connection while the child writes, as with two runs of the game.
        Settings::attachStore(nullptr, nullptr, nullptr);
        credentials.reset();
        prefs.reset();
        const KilledWriter run = killWriterAtRandom(
            [&](int reportFd) {
                restart();
                Settings::readSettings();
                for (int n = Settings::gemsValue + 1;; ++n) {
                    fillFromSaveNumber(n);
                    Settings::saveSettings();
                    if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
                }
            },
            rng, 1000, 20000, true);
        ASSERT_TRUE(run.killed()) << "status " << run.status;
        if (run.lastReported) lastFinished = *run.lastReported;

        restart();
        Settings::readSettings();
        int n = Settings::gemsValue;
        if (n == 500) continue;  // killed before its first save finished: still the first-start state
        ++runs;
        ASSERT_TRUE(n == lastFinished || n == lastFinished + 1) << n << " vs " << lastFinished;
        expectOneWholeSave(n);
        if (HasFailure()) FAIL() << "store mixed saves after round " << round;
        lastFinished = n;
    }
    EXPECT_GT(runs, 0);
}
