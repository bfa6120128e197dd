// Every Settings field as it is at one moment, to be put back later: a replay being watched
// plays on a fresh player's state and must leave the player's own untouched.
#pragma once
#include "progress/Settings.h"

struct SettingsSnapshot {
#define VANTRO_SNAPSHOT_FIELD(type, name, start) type name = start;
    VANTRO_SETTINGS_FIELDS(VANTRO_SNAPSHOT_FIELD)
#undef VANTRO_SNAPSHOT_FIELD

    static SettingsSnapshot take();
    void restore() const;
    /// Every field at its start value; the wiring (stores, hooks) stays as it is.
    static void startValues();
};
