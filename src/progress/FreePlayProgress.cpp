/*
 * Writes the free-play unlock flags to JSON, reads them back and finds one by item name. A single
 * table ties each stored key to a member pointer and an item name, and all three operations loop
 * over it. A new flag therefore needs a field, a row and a larger table size, but no new code in
 * the loops.
 */
#include "progress/FreePlayProgress.h"

#include "progress/JsonFields.h"
#include "progress/VantroUtils.h"

const std::array<FreePlayProgress::Flag, 32>& FreePlayProgress::flags() {
    using F = FreePlayProgress;
    // The size must equal the number of rows: a spare slot would hold a null key and a null member
    // pointer, which the loops would then use. Row order is also the order of the keys in the
    // stored text.
    static const std::array<Flag, 32> table = {{
        {"IFPU", &F::isFreePlayUnlocked, "", false},
        {"IFPWVTU", &F::isFreePlayWheelVantroUnlocked, "Vantro", false},
        {"IFPWCIU", &F::isFreePlayWheelCircleUnlocked, "Circle", false},
        {"IFPWSQU", &F::isFreePlayWheelSquareUnlocked, "Square", false},
        {"IFPWTRU", &F::isFreePlayWheelTriangleUnlocked, "Triangle", false},
        {"IFPWGEU", &F::isFreePlayWheelGearUnlocked, "Gear", false},
        {"IFPWPIU", &F::isFreePlayWheelPizzaUnlocked, "Pizza", false},
        {"IFPWHEU", &F::isFreePlayWheelHeartsUnlocked, "Hearts", false},
        {"IFPWLOU", &F::isFreePlayWheelLollipopUnlocked, "Lollipop", false},
        {"IFPWLEU", &F::isFreePlayWheelLeavesUnlocked, "Leaves", false},
        {"IFPWBIU", &F::isFreePlayWheelBirthdayUnlocked, "Birthday", false},
        {"IFPWANU", &F::isFreePlayWheelAnimalsUnlocked, "Animals", false},
        {"IFPWPLU", &F::isFreePlayWheelPlanetsUnlocked, "Planets", false},
        {"IFPWSLU", &F::isFreePlayWheelSummertimeUnlocked, "Summertime", false},
        {"IFPWBLU", &F::isFreePlayWheelBoyslifeUnlocked, "Boyslife", false},
        {"IFPWBSU", &F::isFreePlayWheelBackschoolUnlocked, "Backschool", false},
        {"IFPWHWU", &F::isFreePlayWheelHalloweenUnlocked, "Halloween", false},
        {"IFPWCHU", &F::isFreePlayWheelChristmasUnlocked, "Christmas", false},
        {"IFPBGEU", &F::isFreeplayBGGeometricUnlocked, "", true},
        {"IFPBSOU", &F::isFreeplayBGSolidUnlocked, "", true},
        {"IFPBPIU", &F::isFreeplayBGPizzaUnlocked, "Pizza", true},
        {"IFPBHEU", &F::isFreeplayBGHeartsUnlocked, "Hearts", true},
        {"IFPBLOU", &F::isFreeplayBGLollipopUnlocked, "Lollipop", true},
        {"IFPBLEU", &F::isFreeplayBGLeavesUnlocked, "Leaves", true},
        {"IFPBBIU", &F::isFreeplayBGBirthdayUnlocked, "Birthday", true},
        {"IFPBANU", &F::isFreeplayBGAnimalsUnlocked, "Animals", true},
        {"IFPBPLU", &F::isFreeplayBGPlanetsUnlocked, "Planets", true},
        {"IFPBSLU", &F::isFreeplayBGSummertimeUnlocked, "Summertime", true},
        {"IFPBBLU", &F::isFreeplayBGBoyslifeUnlocked, "Boyslife", true},
        {"IFPBBSU", &F::isFreeplayBGBackschoolUnlocked, "Backschool", true},
        {"IFPBHWU", &F::isFreeplayBGHalloweenUnlocked, "Halloween", true},
        {"IFPBCHU", &F::isFreeplayBGChristmasUnlocked, "Christmas", true},
    }};
    return table;
}

// Assigning a fresh object brings back the in-class start values: the mode, the Vantro wheel and
// the Geometric background open, the rest closed.
void FreePlayProgress::initDefault() { *this = FreePlayProgress{}; }

nlohmann::ordered_json FreePlayProgress::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& flag : flags()) j[flag.key] = this->*flag.field;
    return j;
}

std::string FreePlayProgress::getAsJSON() const { return json_fields::compact(toJson()); }

void FreePlayProgress::setFromJSON(const std::string& json) {
    // Handled before parsing, because empty text is no JSON object either and would otherwise be
    // logged as a bad record.
    if (json.empty()) return initDefault();
    auto parsed = json_fields::parseObject(json);
    if (!parsed) {
        VantroUtils::MyLogger(std::string("Stored ") + KEY + " is not a JSON object; using the default record");
        return initDefault();
    }
    // Start values play no part once the text is an object: "{}" closes all 32 flags, even the
    // three that are open in a new record.
    for (const auto& flag : flags()) this->*flag.field = json_fields::readBool(*parsed, flag.key);
}

bool* FreePlayProgress::itemFlag(std::string_view itemName, bool isBackground) {
    // Without this test "" would match the first row with an empty item: the mode flag for a
    // wheel, the Geometric flag for a background.
    if (itemName.empty()) return nullptr;
    // Both parts must match, since "Pizza" names a wheel and a background. The pointer returned
    // leads into this record, so writing through it changes the flag in place, and it is valid
    // only while the record lives.
    for (const auto& flag : flags())
        if (flag.isBackground == isBackground && flag.item == itemName) return &(this->*flag.field);
    return nullptr;
}
