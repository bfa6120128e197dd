/*
 * Connects the engine to the game from outside the scenes: it registers the scene builders, adds a
 * "play" command for scripts and writes the game's state as JSON. The controller is looked up in
 * the current scene at each request, so no pointer to it is kept across a scene change. The
 * command and the dump meet in the static Settings, which the command fills before it starts a
 * story game and the dump reads back.
 */
#include "app/scene/Scenes.h"

#include "game/scene/Audio.h"
#include "app/scene/GameScene.h"
#include "app/scene/SplashScene.h"
#include "engine/Physics2D.h"
#include "engine/Rendering.h"
#include "game/GameControllerScript.h"
#include "game/Overlay.h"
#include "progress/Settings.h"

namespace {
// Null when no object has the tag, as well as when the tagged one lacks the script.
GameControllerScript* controllerOf(engine::Engine& e) {
    auto* obj = e.scene().findWithTag("GameController");
    return obj ? obj->getComponent<GameControllerScript>() : nullptr;
}
}  // namespace

bool throwInFlight(engine::Engine& engine) {
    GameControllerScript* c = controllerOf(engine);
    if (!c || c->isGameOver || !c->ball || !c->ball->activeInHierarchy()) return false;
    auto* body = c->ball->getComponent<engine::Rigidbody2D>();
    // Gravity is the sign of a throw: a ball whose gravity scale is 0 counts as not thrown, even
    // when it is active.
    return body && body->gravityScale() != 0;
}

void registerScenes(engine::Engine& engine, GameServices& services) {
    engine.registerScene("splash", [](engine::Scene& scene) { buildSplashScene(scene); });
    // The services are captured by reference, so they must outlive every later build of this
    // scene.
    engine.registerScene("game", [&services](engine::Scene& scene) { buildGameScene(scene, services); });
}

void registerScriptCommands(engine::Engine& engine, engine::ScriptDriver& script) {
    script.registerCommand(
        "play",
        [&engine](const std::vector<std::string>& args, std::string& error) {
            GameControllerScript* c = controllerOf(engine);
            if (!c) {
                error = "no game controller in this scene";
                return false;
            }
            // Extra words are refused: "play freeplay 3" fails the size test, matches no other
            // form and ends at the usage error.
            if (args[0] == "freeplay" && args.size() == 1) {
                c->restartInFreeplayMode();
                return true;
            }
            if (args[0] == "story" && args.size() == 3) {
                int colors = 0;
                try {
                    colors = std::stoi(args[2]);
                } catch (...) {
                    // Text such as "abc", or a number too large for int, makes stoi throw; the 0
                    // set here then fails the range test below.
                    colors = 0;
                }
                // Tested before anything in Settings is written, so a refused command leaves the
                // current game as it was. With a known stage, 2 and 5 pass while 1 and 6 are
                // refused.
                if (colors < 2 || colors > 5 || Settings::getGameStateForWheelName(args[1]) == GameMode::NOT_DEFINED) {
                    error = "play story needs a stage name and 2..5 colours";
                    return false;
                }
                // As the stage menu does before it starts a story game.
                Settings::currentWheelName = args[1];
                Settings::currentColorsNumber = colors;
                Settings::currentGameMode = GameMode::STORYMODE;
                c->loadWheelTheme(colors, args[1]);
                // Comes last, so the restart runs with the stage, colours, mode and theme already
                // set.
                c->RestartGameInStoryMode();
                return true;
            }
            error = "play freeplay | play story STAGE COLORS";
            return false;
        },
        1);
}

void dumpGameState(engine::Engine& engine, nlohmann::ordered_json& out) {
    // Kept as a local copy because the flattening loop adds keys to out while it walks the
    // settings. An ordered_json object stores its entries in a vector, so walking out["settings"]
    // itself could be upset by its growth.
    const nlohmann::ordered_json settings = Settings::toJson();
    out["settings"] = settings;
    GameControllerScript* c = controllerOf(engine);
    // Without a controller, as on a scene that has none, the dump ends with the nested settings
    // alone: no flattened fields, overlays or audio.
    if (!c) return;
    nlohmann::ordered_json g;
    g["scoreValue"] = c->scoreValue;
    g["levelValue"] = c->levelValue;
    g["rotationAngle"] = c->rotationAngle;
    g["isGameOver"] = c->isGameOver;
    g["isContinuePossible"] = c->isContinuePossible;
    g["isContinuePaused"] = c->isContinuePaused;
    g["isGamePaused"] = c->isGamePaused;
    g["currentWheel"] = Settings::getWheelNameInCurrentMode();
    g["segments"] = c->getCurrentWheelCollidersCount();
    out["controller"] = g;
    // Flattened too, so a reader can ask for a field by its name alone.
    for (auto& [k, v] : settings.items()) out[k] = v;
    // Runs after the settings loop, so a controller field of the same name would win at the top
    // level, while both values stay readable in the nested objects.
    for (auto& [k, v] : g.items()) out[k] = v;
    nlohmann::ordered_json overlays;
    // A missing object counts as hidden, and so does an active one under an inactive parent.
    auto shown = [](engine::GameObject* o) { return o && o->activeInHierarchy(); };
    overlays["playButton"] = shown(c->playButton);
    overlays["continuePrompt"] = shown(c->continueTextObject);
    overlays["levelUpText"] = shown(c->levelUpText);
    overlays["infoBar"] = shown(c->achievementInfoImage);
    overlays["HUDStats"] = shown(c->HUDStats);
    overlays["HUDStoryMode"] = shown(c->HUDStoryMode);
    overlays["results"] = shown(c->HUDWonGame);
    overlays["store"] = shown(c->StoreController);
    overlays["modalDialog"] = isOverlayShown(c->modalObject());
    overlays["continueDialog"] = isOverlayShown(c->continueDialog);
    overlays["spinner"] = isOverlayShown(c->mySpinner);
    overlays["infoPanel"] = isOverlayShown(c->infoCreditsSetting);
    overlays["homeScreen"] = shown(c->HUDHomeScreenButtons);
    overlays["levelMenu"] = shown(c->LevelSelector);
    overlays["stageMenu"] = shown(c->StageMenuSelector);
    overlays["freePlayHud"] = shown(c->freePlaySelector);
    // The same object as freePlayHud put to a different test, so the two entries can differ.
    overlays["freePlayMenu"] = isOverlayShown(c->freePlaySelector);
    overlays["leaderBoards"] = isOverlayShown(c->LeaderBoardsGUI);
    // Assigned by copy, so an entry added to overlays after this point would not reach the output.
    out["overlays"] = overlays;
    dumpAudio(engine, out);
}
