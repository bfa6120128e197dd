// Which free-play items are open: the mode itself, the seventeen wheels and the fourteen
// backgrounds. Stored as one compact JSON text of 32 short keys under "FreePlayProgress".
#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>

class FreePlayProgress {
public:
    static constexpr const char* KEY = "FreePlayProgress";

    bool isFreePlayUnlocked = true;
    bool isFreePlayWheelVantroUnlocked = true;
    bool isFreePlayWheelCircleUnlocked = false;
    bool isFreePlayWheelSquareUnlocked = false;
    bool isFreePlayWheelTriangleUnlocked = false;
    bool isFreePlayWheelGearUnlocked = false;
    bool isFreePlayWheelPizzaUnlocked = false;
    bool isFreePlayWheelHeartsUnlocked = false;
    bool isFreePlayWheelLollipopUnlocked = false;
    bool isFreePlayWheelLeavesUnlocked = false;
    bool isFreePlayWheelBirthdayUnlocked = false;
    bool isFreePlayWheelAnimalsUnlocked = false;
    bool isFreePlayWheelPlanetsUnlocked = false;
    bool isFreePlayWheelSummertimeUnlocked = false;
    bool isFreePlayWheelBoyslifeUnlocked = false;
    bool isFreePlayWheelBackschoolUnlocked = false;
    bool isFreePlayWheelHalloweenUnlocked = false;
    bool isFreePlayWheelChristmasUnlocked = false;
    bool isFreeplayBGGeometricUnlocked = true;
    bool isFreeplayBGSolidUnlocked = false;
    bool isFreeplayBGPizzaUnlocked = false;
    bool isFreeplayBGHeartsUnlocked = false;
    bool isFreeplayBGLollipopUnlocked = false;
    bool isFreeplayBGLeavesUnlocked = false;
    bool isFreeplayBGBirthdayUnlocked = false;
    bool isFreeplayBGAnimalsUnlocked = false;
    bool isFreeplayBGPlanetsUnlocked = false;
    bool isFreeplayBGSummertimeUnlocked = false;
    bool isFreeplayBGBoyslifeUnlocked = false;
    bool isFreeplayBGBackschoolUnlocked = false;
    bool isFreeplayBGHalloweenUnlocked = false;
    bool isFreeplayBGChristmasUnlocked = false;

    /// One flag: its stored key, its field, and the item the item operations reach it by
    /// ("" for the mode and for the "Geometric" and "Solid" backgrounds, which no item
    /// operation tests or opens).
    struct Flag {
        const char* key;
        bool FreePlayProgress::*field;
        std::string_view item;
        bool isBackground;
    };
    static const std::array<Flag, 32>& flags();

    void initDefault();
    std::string getAsJSON() const;
    nlohmann::ordered_json toJson() const;
    /// "" gives a new record; a text that is no JSON object gives a new record too (logged);
    /// otherwise every flag comes from its key, a missing key reading as false.
    void setFromJSON(const std::string& json);

    /// The flag of a wheel (`isBackground` false) or background item, or nullptr.
    bool* itemFlag(std::string_view itemName, bool isBackground);
};
