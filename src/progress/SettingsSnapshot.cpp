/*
 * Copies Settings fields into an object and back, with one macro list driving both directions so
 * that a field added to the list is both saved and restored.
 */
#include "progress/SettingsSnapshot.h"

SettingsSnapshot SettingsSnapshot::take() {
    SettingsSnapshot s;
#define VANTRO_SNAPSHOT_TAKE(type, name, start) s.name = Settings::name;
    VANTRO_SETTINGS_FIELDS(VANTRO_SNAPSHOT_TAKE)
#undef VANTRO_SNAPSHOT_TAKE
    return s;
}

void SettingsSnapshot::restore() const {
#define VANTRO_SNAPSHOT_RESTORE(type, name, start) Settings::name = name;
    VANTRO_SETTINGS_FIELDS(VANTRO_SNAPSHOT_RESTORE)
#undef VANTRO_SNAPSHOT_RESTORE
}

// A default-built snapshot already holds the start values.
void SettingsSnapshot::startValues() { SettingsSnapshot{}.restore(); }
