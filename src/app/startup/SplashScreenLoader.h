// The splash: a random background picture, the Santa hat in the days before Christmas,
// the tweening library's settings, then the game scene.
#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

class SplashScreenLoader : public engine::Component {
public:
    engine::SpriteRenderer* splashBackGroundSprite = nullptr;
    engine::GameObject* SantaHat = nullptr;  // inactive until the date asks for it

    static constexpr int BACKGROUND_COUNT = 18;
    /// 18 to 27 December inclusive.
    static bool isSantaHatDay(int month, int day);
    /// Keeps this object through the change to the game scene, loads it, then goes.
    engine::Routine LoadMainLevel();

protected:
    void awake() override;
    void start() override;
};
