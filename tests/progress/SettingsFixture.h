// A clean Settings for each test, wired to a real store in a fresh folder and to a clock
// the test controls; every log line is recorded.
#pragma once
#include "engine/CredentialStore.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine_prefs/LogCapture.h"
#include "harness/TempFolder.h"
#include "progress/Settings.h"

#include <gtest/gtest.h>

#include <memory>

class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture() {
        Settings::reset();
        platform.setClock([this] { return now; });
        platform.setNetworkReachableOverride(false);
        openStore();
    }
    ~SettingsFixture() override { Settings::reset(); }

    /// (Re)opens the store files, as a new run of the game would.
    void openStore() {
        Settings::attachStore(nullptr, nullptr, nullptr);
        credentials.reset();
        prefs.reset();
        prefs = std::make_unique<engine::PlayerPrefs>(dir.str());
        credentials = std::make_unique<engine::CredentialStore>(engine::CredentialStore::besidePrefs(*prefs));
        Settings::attachStore(prefs.get(), credentials.get(), &platform);
    }
    /// A new process: fresh fields, the same files.
    void restart() {
        Settings::reset();
        openStore();
    }

    TempFolder dir;
    LogCapture log;
    engine::Platform platform;
    engine::Platform::TimePoint now = engine::Platform::TimePoint(std::chrono::seconds(1546300800));
    std::unique_ptr<engine::PlayerPrefs> prefs;
    std::unique_ptr<engine::CredentialStore> credentials;
};
