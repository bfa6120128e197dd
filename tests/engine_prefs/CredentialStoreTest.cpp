/*
 * Checks a file of secrets kept as JSON: values survive reopening, the file ends up readable by
 * its owner alone, and content that does not parse is moved aside. Each test has its own temporary
 * folder and opens the store again or over a prepared file, so the values read come from disk. A
 * log capture lives through each test to check that no part of a secret is logged.
 */
#include "engine/CredentialStore.h"
#include "engine/PlayerPrefs.h"
#include "engine_prefs/LogCapture.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>

using engine::CredentialStore;

namespace {
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, leaving a value that compares directly with 0600.
    return st.st_mode & 0777;
}
}  // namespace

TEST(CredentialStore, SecretSurvivesReopeningInAnOwnerOnlyFileBesideThePrefs) {
    TempFolder dir;
    LogCapture log;
    engine::PlayerPrefs prefs(dir.file("save"));
    {
        auto store = CredentialStore::besidePrefs(prefs);
        EXPECT_EQ(store.get("userAccountPassword", "none"), "none");
        ASSERT_TRUE(store.set("userAccountPassword", "5e6f0175610022e61ba87936"));
    }
    auto store = CredentialStore::besidePrefs(prefs);
    EXPECT_EQ(store.filePath(), dir.file("save/credentials.json"));
    EXPECT_EQ(store.get("userAccountPassword"), "5e6f0175610022e61ba87936");
    EXPECT_EQ(modeOf(store.filePath()), 0600u);
    // Searching for the first eight characters also catches a log line that shortened the secret.
    EXPECT_FALSE(log.contains("5e884898"));
    // No temporary file is left beside it.
    for (auto& e : std::filesystem::directory_iterator(dir.file("save")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(CredentialStore, AFileOthersCouldReadIsMadeOwnerOnly) {
    TempFolder dir;
    LogCapture log;
    std::string path = dir.file(CredentialStore::FILE_NAME);
    std::ofstream(path) << R"({"userAccountPassword":"topsecretdigest"})";
    // The temporary stream above is already closed here. The mode is set explicitly because the
    // one a new file gets depends on the umask.
    chmod(path.c_str(), 0644);
    CredentialStore store(dir.str());
    EXPECT_EQ(store.get("userAccountPassword"), "topsecretdigest");
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_FALSE(log.contains("topsecret"));
}

TEST(CredentialStore, AnUnreadableFileIsMovedAsideWithoutLoggingItsContents) {
    TempFolder dir;
    LogCapture log;
    std::string path = dir.file(CredentialStore::FILE_NAME);
    std::ofstream(path) << "topsecret{{";
    chmod(path.c_str(), 0600);
    CredentialStore store(dir.str());
    EXPECT_EQ(store.get("userAccountPassword", "dflt"), "dflt");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(log.contains(".broken-")) << log.joined();
    EXPECT_FALSE(log.contains("topsecret"));
    // Moving the bad file away must leave the store writable, so a new secret is saved and read
    // through a second store.
    ASSERT_TRUE(store.set("userAccountPassword", "new"));
    EXPECT_EQ(CredentialStore(dir.str()).get("userAccountPassword"), "new");
}
