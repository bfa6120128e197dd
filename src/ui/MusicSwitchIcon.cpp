/*
 * Polls the music setting each update and loads a new sprite when it differs from the one last
 * drawn.
 */
#include "ui/MusicSwitchIcon.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "progress/Settings.h"

void MusicSwitchIcon::update() {
    const int on = Settings::playBackgroundMusic ? 1 : 0;
    if (on == shown_) return;
    auto* image = gameObject().getComponent<engine::Image>();
    // shown_ stays unchanged here, so the next update tries again.
    if (!image) return;
    image->sprite = engine().resources().loadSprite(on ? ON_SPRITE : OFF_SPRITE);
    shown_ = on;
}
