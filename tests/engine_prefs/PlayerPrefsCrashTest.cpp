// A real child process writes batches as fast as it can and is killed with SIGKILL at a
// random moment, many times over. The store must always read as exactly one whole batch,
// never older than the last batch the child reported as committed.
#include "engine/PlayerPrefs.h"
#include "engine_prefs/LogCapture.h"
#include "harness/KilledWriter.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <random>

using engine::PlayerPrefs;

namespace {
constexpr int KEYS_PER_BATCH = 60;

std::string keyOf(int i) { return "key" + std::to_string(i); }

[[noreturn]] void writeBatchesForever(const std::string& folder, int reportFd) {
    PlayerPrefs prefs(folder);
    for (int batch = prefs.getInt("batch", 0) + 1;; ++batch) {
        prefs.beginBatch();
        for (int i = 0; i < KEYS_PER_BATCH; ++i) {
            prefs.setInt(keyOf(i), batch);
            prefs.setString(keyOf(i) + "s", std::string(static_cast<size_t>(batch % 50), 'x') + std::to_string(batch));
        }
        prefs.setInt("batch", batch);
        if (!prefs.commitBatch()) _exit(3);
        if (write(reportFd, &batch, sizeof batch) != sizeof batch) _exit(4);
    }
}
}  // namespace

TEST(PlayerPrefsCrash, AKilledWriterNeverLeavesAPartOfABatch) {
    TempFolder dir;
    LogCapture log;
    std::mt19937 rng(std::random_device{}());
    int lastReported = 0;

    for (int round = 0; round < 40; ++round) {
        const KilledWriter run = killWriterAtRandom([&](int reportFd) { writeBatchesForever(dir.str(), reportFd); }, rng, 0, 15000);
        ASSERT_TRUE(run.killed()) << "writer stopped by itself, status " << run.status;
        if (run.lastReported) lastReported = *run.lastReported;

        PlayerPrefs prefs(dir.str());
        ASSERT_FALSE(prefs.movedAsidePath().has_value()) << log.joined();
        int batch = prefs.getInt("batch", 0);
        // The commit may land just before the kill and before the report.
        ASSERT_TRUE(batch == lastReported || batch == lastReported + 1) << batch << " vs " << lastReported;
        if (batch == 0) continue;
        for (int i = 0; i < KEYS_PER_BATCH; ++i) {
            ASSERT_EQ(prefs.getInt(keyOf(i), -1), batch) << "round " << round << " key " << i;
            ASSERT_EQ(prefs.getString(keyOf(i) + "s"), std::string(static_cast<size_t>(batch % 50), 'x') + std::to_string(batch));
        }
        lastReported = batch;
    }
    EXPECT_GT(lastReported, 0);
}
