/*
 * Resets the process-wide settings, dumps them as JSON, holds the links to the stores and the
 * clock, and maps stage-menu modes to stage names and back. The field list is expanded once for
 * the reset and once for the dump, so a field added to it is covered by both, provided its type
 * fits a dumpValue overload. Both directions of the stage mapping search one shared table.
 */
#include "progress/Settings.h"

#include "engine/Platform.h"
#include "progress/VantroUtils.h"

#include <array>
#include <utility>

namespace {
// The stage-menu modes in value order, each with its stage.
const std::array<std::pair<GameMode, const char*>, 17>& stageModes() {
    // One row for each of the values 5 to 21; both lookups take the first match, so modes and
    // names must stay unique.
    static const std::array<std::pair<GameMode, const char*>, 17> table = {{
        {GameMode::STAGEMENU_VANTRO, "Vantro"},
        {GameMode::STAGEMENU_CIRCLE, "Circle"},
        {GameMode::STAGEMENU_TRIANGLE, "Triangle"},
        {GameMode::STAGEMENU_GEAR, "Gear"},
        {GameMode::STAGEMENU_SQUARE, "Square"},
        {GameMode::STAGEMENU_HEARTS, "Hearts"},
        {GameMode::STAGEMENU_LEAVES, "Leaves"},
        {GameMode::STAGEMENU_LOLLIPOP, "Lollipop"},
        {GameMode::STAGEMENU_PIZZA, "Pizza"},
        {GameMode::STAGEMENU_BIRTHDAY, "Birthday"},
        {GameMode::STAGEMENU_ANIMALS, "Animals"},
        {GameMode::STAGEMENU_PLANETS, "Planets"},
        {GameMode::STAGEMENU_SUMMERTIME, "Summertime"},
        {GameMode::STAGEMENU_BOYSLIFE, "Boyslife"},
        {GameMode::STAGEMENU_BACKSCHOOL, "Backschool"},
        {GameMode::STAGEMENU_HALLOWEEN, "Halloween"},
        {GameMode::STAGEMENU_CHRISTMAS, "Christmas"},
    }};
    return table;
}

// How each kind of field appears in the state dump.
nlohmann::ordered_json dumpValue(int v) { return v; }
nlohmann::ordered_json dumpValue(float v) { return v; }
nlohmann::ordered_json dumpValue(bool v) { return v; }
nlohmann::ordered_json dumpValue(const std::string& v) { return v; }
// The mode is dumped by name, "STORYMODE" rather than 3, while the two filters stay numbers.
// Scoped enums do not convert to int, so each needs its own overload.
nlohmann::ordered_json dumpValue(GameMode v) { return gameModeName(v); }
nlohmann::ordered_json dumpValue(LeaderBoardFiltersDate v) { return static_cast<int>(v); }
nlohmann::ordered_json dumpValue(LeaderBoardFiltersOS v) { return static_cast<int>(v); }
nlohmann::ordered_json dumpValue(const engine::Color& c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }
nlohmann::ordered_json dumpValue(const DateTime& d) { return d.toBinary(); }
nlohmann::ordered_json dumpValue(const FreePlayProgress& p) { return p.toJson(); }
nlohmann::ordered_json dumpValue(const std::vector<StageProgress>& records) {
    // Starting from an explicit array makes an empty list dump as [] instead of null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& r : records) list.push_back(r.toJson());
    return list;
}
}  // namespace

// Only the pointers are kept and nothing here deletes them, so the objects must outlive their use
// or be detached by passing nulls.
void Settings::attachStore(engine::PlayerPrefs* prefs, engine::CredentialStore* credentials, engine::Platform* platform) {
    prefs_ = prefs;
    credentials_ = credentials;
    platform_ = platform;
}

engine::Platform& Settings::platform() {
    // Lives until the process ends, so a reference to the fallback stays valid after the call.
    static engine::Platform systemClock;
    return platform_ ? *platform_ : systemClock;
}

void Settings::reset() {
// Expands to one assignment per field, such as gemsValue = 0; and currentGameMode =
// GameMode::LEVELMENU;.
#define VANTRO_SETTINGS_RESET(type, name, start) name = start;
    VANTRO_SETTINGS_FIELDS(VANTRO_SETTINGS_RESET)
#undef VANTRO_SETTINGS_RESET
    applySoundSwitch = nullptr;
    applyLanguage = nullptr;
    languageCodeToStore = nullptr;
    attachStore(nullptr, nullptr, nullptr);
}

nlohmann::ordered_json Settings::toJson() {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
// #name turns the field's name into its key, so renaming a field also renames it in the dump. The
// password is written here like the others and replaced before the state is returned.
#define VANTRO_SETTINGS_DUMP(type, name, start) state[#name] = dumpValue(name);
    VANTRO_SETTINGS_FIELDS(VANTRO_SETTINGS_DUMP)
#undef VANTRO_SETTINGS_DUMP
    // The digest is the account's credential: a state dump only tells whether one is held.
    if (!userAccountPassword.empty()) state["userAccountPassword"] = "(hidden)";
    return state;
}

int Settings::getColorsForWheelInCurrentMode() {
    // Every mode except STORYMODE, menus included, takes the free-play value; the wheel name below
    // follows the same rule.
    return currentGameMode == GameMode::STORYMODE ? currentColorsNumber : freePlayWheelColors;
}

std::string Settings::getWheelNameInCurrentMode() { return currentGameMode == GameMode::STORYMODE ? currentWheelName : freePlayWheelName; }

std::string Settings::getWheelNameForGameMode(GameMode curMode) {
    for (const auto& [mode, name] : stageModes())
        if (mode == curMode) return name;
    // Reached by modes 0 to 4, which have no row in the table.
    return "";
}

GameMode Settings::getGameStateForWheelName(const std::string& wheelName) {
    // The comparison is by exact characters: "Pizza" gives STAGEMENU_PIZZA, "pizza" gives
    // NOT_DEFINED.
    for (const auto& [mode, name] : stageModes())
        if (wheelName == name) return mode;
    return GameMode::NOT_DEFINED;
}
