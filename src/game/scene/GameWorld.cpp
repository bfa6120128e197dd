/*
 * Builds the playing part of the scene in two steps: the camera and controller first, then
 * everything that needs them. The builders receive the controller and fill in its pointers as they
 * create their objects, so it has to exist before any of them runs.
 */
#include "game/scene/GameWorld.h"

#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "game/ViewFit.h"
#include "game/scene/Audio.h"
#include "game/scene/Background.h"
#include "game/scene/Hud.h"
#include "game/scene/WheelAndBall.h"
#include "game/scene/WorldLayout.h"

GameWorldCore buildCameraAndController(engine::Scene& scene) {
    auto& cam = scene.create("Main Camera");
    cam.transform().setPosition(worldlayout::CAMERA_AT);
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = worldlayout::CAMERA_SIZE;
    auto& fit = cam.addComponent<ViewFit>();
    // The same size as the camera's own, since ViewFit overwrites that one every frame.
    fit.halfHeight = worldlayout::CAMERA_SIZE;
    fit.narrowestAspect = worldlayout::NARROWEST_ASPECT;
    camera.backgroundColor = engine::Color::rgba8(24, 28, 48);

    auto& controllerObj = scene.create("GameController");
    // Other code finds the controller by this tag, dumpAudio among them.
    controllerObj.setTag("GameController");
    return {camera, controllerObj.addComponent<GameControllerScript>()};
}

engine::GameObject& buildGameWorld(engine::Scene& scene, engine::Camera& camera, GameControllerScript& c) {
    auto& music = scene.create("BackgroundMusic");
    auto& source = music.addComponent<engine::AudioSource>();
    source.clip = scene.engine().resources().loadClip("music_main");
    source.loop = true;
    // The main music starts silent; its volume has to be raised before it is heard.
    source.setVolume(0);
    c.backgroundMusic = &source;
    buildAudio(scene, c);

    auto& canvas = scene.create("Canvas");
    canvas.addComponent<engine::Canvas>();

    buildBackground(scene, camera, c);
    buildWheelAndBall(scene, c);
    buildHud(scene, canvas, c);
    return canvas;
}
