/*
 * Builds the engine, services, videos and scenes from the options, then wraps each engine frame in
 * scripted and bot input. start must run before frame, pause, quit or dumpState, because it
 * creates the engine they dereference. It stops at the first bad option, with the reason in the
 * error text.
 */
#include "app/Application.h"

#include "engine/HouseVideoService.h"

#include <filesystem>

#include "app/scene/Scenes.h"
#include "engine/Log.h"
#include "progress/AppConfig.h"

#include <fstream>

namespace {
// The salt is the file's first line without surrounding blanks; its text is never echoed.
bool readSaltFile(const std::string& path, std::string& salt, std::string& error) {
    std::ifstream in(path);
    std::string line;
    // A file with no content at all fails here as unreadable; one whose first line is blank is
    // reported as empty below.
    if (!in || !std::getline(in, line)) {
        error = "--salt-file: cannot read " + path;
        return false;
    }
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    // For "  abc \r" first is 2 and last is 4, so three characters remain. The "\r" case covers
    // files with Windows line ends.
    salt = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    if (salt.empty()) {
        error = "--salt-file: " + path + " is empty";
        return false;
    }
    return true;
}
}  // namespace

Application::Application(Options options) : options_(std::move(options)) {}

// Members are destroyed in reverse order, so services_ would go before engine_ and the scene it
// owns. engine_ is null when start never ran.
Application::~Application() {
    // The scene goes first: its components still use the services.
    if (engine_) engine_->scene().beginLoad("");
}

bool Application::start(std::string& error) {
    engine_ = std::make_unique<engine::Engine>(options_.assets.empty() ? engine::Resources::defaultAssetsFolder() : options_.assets);
    auto& e = *engine_;
    engine::Log::line("Assets from " + e.resources().folder());
    // Both generators are seeded before the first scene loads, so its very first draws already
    // repeat from run to run.
    if (options_.seed) {
        e.random().seed(*options_.seed);
        e.tweens().seed(*options_.seed);
    }
    if (!options_.date.empty()) {
        auto d = engine::Platform::parseDate(options_.date);
        if (!d) {
            error = "--date needs YYYY-MM-DD, got " + options_.date;
            return false;
        }
        e.platform().setFixedDate(d->year, d->month, d->day);
    }
    if (options_.headless) e.platform().setUrlOpeningEnabled(false);

    script_ = std::make_unique<engine::ScriptDriver>(e);
    services_.languageForRun = options_.lang;
    services_.seed = options_.seed;
    services_.serverHost = options_.server;
    services_.hashSalt = AppConfig::HASH_SALT;
    // The file replaces the built-in salt. A bad file ends the start rather than letting the game
    // run on with the built-in one.
    if (!options_.saltFile.empty() && !readSaltFile(options_.saltFile, services_.hashSalt, error)) return false;
    services_.videoTestMode = options_.videoTestMode;
    services_.open(e, options_.prefsDir);
    engine::HouseVideoService::Options videos;
    videos.serverAddress = services_.serverAddress();
    // ":memory:" is a marker, not a folder, so such a run keeps its videos in the scratch folder.
    // A given folder "/tmp/p" leads to "/tmp/p/Videos".
    const std::string dataFolder = options_.prefsDir == ":memory:" ? services_.scratchFolder
                                   : options_.prefsDir.empty()    ? engine::Platform::defaultDataFolder()
                                                                  : options_.prefsDir;
    videos.cacheFolder = (std::filesystem::path(dataFolder) / "Videos").string();
    videos.testClip = e.resources().folder() + "/Videos/testclip.webm";
    videos.waitForWork = options_.headless;
    e.setRewardedVideos(std::make_unique<engine::HouseVideoService>(e, videos));
    registerScenes(e, services_);
    registerScriptCommands(e, *script_);
    if (!options_.script.empty()) {
        if (!script_->loadFile(options_.script, error)) return false;
        hasScript_ = true;
    }
    e.loadScene("splash");
    if (options_.autoplay) bot_ = std::make_unique<AutoplayBot>(e, options_.autoplayMissRate);
    return true;
}

void Application::frame(double seconds) {
    // Done first so that the scene name read below is that of the scene this frame runs.
    engine_->applyPendingLoad();
    // Scripted input begins once the splash has handed over to the game and the game scene
    // has started, so a first line acts on the same scene as any later one.
    const bool inGame = engine_->scene().name() != "splash";
    // gameSceneStarted_ still holds the previous frame's answer. If the game scene arrives in
    // frame 10, the script stays silent there and begins in frame 11. The result is kept in a
    // local because the flag changes before script_->afterFrame, and the two script calls must
    // stay paired.
    const bool scripted = inGame && gameSceneStarted_;
    if (scripted) script_->beforeFrame();
    if (bot_) bot_->beforeFrame();
    engine_->frame(seconds);
    gameSceneStarted_ = inGame;
    if (bot_) bot_->afterFrame();
    if (scripted) script_->afterFrame();
    if (afterFrame_) afterFrame_();
}

void Application::pause(bool paused) { engine_->notifyApplicationPause(paused); }

void Application::quit() { engine_->notifyApplicationQuit(); }

std::string Application::dataFolder() const { return services_.prefs ? services_.prefs->folder() : std::string(); }

// Without the leading "::" the name would find this member, which takes no argument.
bool Application::throwInFlight() { return ::throwInFlight(*engine_); }

nlohmann::ordered_json Application::dumpState() {
    // The ordered type keeps keys in the order they are added, so dumps of two runs can be
    // compared line by line.
    nlohmann::ordered_json j;
    auto& e = *engine_;
    j["scene"] = e.scene().name();
    j["frameCount"] = e.time().frameCount();
    j["gameTime"] = e.time().timePrecise();
    dumpGameState(e, j);
    return j;
}
