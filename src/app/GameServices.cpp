/*
 * Opens the stores and string tables, hangs the static Settings and VantroUtils on them, and
 * unhooks both again on destruction. The languageForRun and serverHost fields must be set before
 * open(), which copies them into what it wires up. Settings and its callbacks hold plain pointers
 * to the stores and the translator, so they must be detached before those go.
 */
#include "app/GameServices.h"

#include "engine/Engine.h"
#include "progress/AppConfig.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"

#include <cstdlib>
#include <filesystem>

void GameServices::open(engine::Engine& engine, const std::string& prefsFolder) {
    if (prefsFolder == ":memory:") {
        // A fresh folder of its own, removed again with the services.
        std::string pattern = (std::filesystem::temp_directory_path() / "vantro-prefs-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so pattern then holds the real
        // path.
        if (mkdtemp(pattern.data())) scratchFolder = pattern;
        prefs = std::make_unique<engine::PlayerPrefs>(scratchFolder);
        credentials = std::make_unique<engine::CredentialStore>(engine::CredentialStore::besidePrefs(*prefs));
    } else {
        prefs = std::make_unique<engine::PlayerPrefs>(prefsFolder.empty() ? engine::Platform::defaultDataFolder() : prefsFolder);
        credentials = std::make_unique<engine::CredentialStore>(engine::CredentialStore::besidePrefs(*prefs));
    }
    localization = std::make_unique<engine::Localization>(engine.resources().folder() + "/lang");
    translator = std::make_unique<Translator>(*localization, Settings::currentLangCode);
    Settings::attachStore(prefs.get(), credentials.get(), &engine.platform());
    Translator* tr = translator.get();
    std::string runLang = languageForRun;
    // The override is repeated after each switch, so --lang still applies when the stored code
    // changes during the run.
    Settings::applyLanguage = [tr, runLang](const std::string& code) {
        tr->SwitchLanguage(code.empty() ? "SYS" : code);
        if (!runLang.empty()) tr->overrideLanguageForRun(runLang);
    };
    Settings::languageCodeToStore = [tr] { return tr->languageCodeToStore(); };
    VantroUtils::resetLinks();
    VantroUtils::links.serverHost = serverAddress();
    VantroUtils::links.translate = [tr](const std::string& key) { return tr->Get(key); };
}

std::string GameServices::serverAddress() const { return serverHost.empty() ? AppConfig::SERVER_HOST : serverHost; }

GameServices::~GameServices() {
    Settings::attachStore(nullptr, nullptr, nullptr);
    Settings::applyLanguage = nullptr;
    Settings::languageCodeToStore = nullptr;
    VantroUtils::resetLinks();
    prefs.reset();
    credentials.reset();
    // Only a throw-away folder has its name here, so the player's own folder is kept. The error
    // code keeps a failed removal from throwing in a destructor.
    if (!scratchFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratchFolder, ec);
    }
}
