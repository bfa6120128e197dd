// Small animation helpers shared by the HUD, the menus and the wheel.
#pragma once
#include "engine/GameObject.h"

#include <string>

class Tweens {
public:
    /// A punch of the object's scale by (strength, strength, 0) over one second (vibrato 4,
    /// elasticity 0.7) after `delay`, with the tween id `id`. Running tweens of the object
    /// are rewound and tweens with that id killed first, so repeated punches never drift.
    static void animateCollectibleWithPunch(engine::GameObject& object, float strength, const std::string& id, float delay);
};
