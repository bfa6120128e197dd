// What the game's scenes need beyond the engine: the stored state, the credential store and
// the texts. Owned by the Application (or a test), handed to the scene builders.
#pragma once
#include "engine/CredentialStore.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "l10n/Translator.h"

#include <memory>
#include <optional>
#include <string>

class AudioManager;

struct GameServices {
    std::unique_ptr<engine::PlayerPrefs> prefs;
    std::unique_ptr<engine::CredentialStore> credentials;
    std::unique_ptr<engine::Localization> localization;
    std::unique_ptr<Translator> translator;
    AudioManager* audioManager = nullptr;
    std::string languageForRun;  // --lang
    /// --seed: the game scene starts its random numbers from it, however long the splash ran.
    std::optional<unsigned> seed;
    std::string scratchFolder;  // a throw-away prefs folder (":memory:")
    /// --server: the game server's address ("" : the build-time host, if any).
    std::string serverHost;
    std::string hashSalt;  // the contents of --salt-file; never logged
    bool videoTestMode = false;  // --video-test-mode: the rewarded videos are the test clip

    /// Opens the stores in `prefsFolder` ("" for the user's data folder, ":memory:" for a
    /// throw-away folder), loads the string tables and wires Settings and the links of
    /// VantroUtils to them.
    void open(engine::Engine& engine, const std::string& prefsFolder);
    /// The game server's address for this run.
    std::string serverAddress() const;
    /// Detaches Settings again (the static store must not outlive what it points at).
    ~GameServices();
};
