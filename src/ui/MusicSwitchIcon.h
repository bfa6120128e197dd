// The home screen's music button shows the music switch: the note while music plays, the
// struck-out note while it is off, whichever screen turned it (the button, the settings).
#pragma once
#include "engine/Component.h"

class MusicSwitchIcon : public engine::Component {
public:
    static constexpr const char* ON_SPRITE = "Sprites/icon_music_on";
    static constexpr const char* OFF_SPRITE = "Sprites/icon_music_off";

protected:
    void update() override;

private:
    int shown_ = -1;  // the switch as last drawn: 0 off, 1 on, -1 not yet
};
