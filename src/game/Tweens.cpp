/*
 * Punches an object's scale; the kill goes by id alone, so objects sharing an id end each other's
 * punches.
 */
#include "game/Tweens.h"

#include "engine/Engine.h"

void Tweens::animateCollectibleWithPunch(engine::GameObject& object, float strength, const std::string& id, float delay) {
    auto& tw = object.scene().engine().tweens();
    tw.rewindTarget(&object.transform());
    tw.kill(id, false);
    tw.punchScale(object.transform(), {strength, strength, 0}, 1.0f, 4, 0.7f)->setId(id).setDelay(delay);
}
