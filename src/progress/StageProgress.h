// One story stage's progress: which colour levels are open, the stars (0 to 3) and the best
// score on each. Stored as one compact JSON text under "StageProgress_" + name.
#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>

class StageProgress {
public:
    /// The seventeen stage names, in the order of Settings::stageProgressArray.
    static const std::array<std::string_view, 17>& stageNames();
    static constexpr const char* KEY_PREFIX = "StageProgress_";

    std::string name;
    bool isUnLocked = true;
    bool unlocked2colors = true;
    bool unlocked3colors = false;
    bool unlocked4colors = false;
    bool unlocked5colors = false;
    int stars2Colors = 0;
    int stars3Colors = 0;
    int stars4Colors = 0;
    int stars5Colors = 0;
    int highScore2Colors = 0;
    int highScore3Colors = 0;
    int highScore4Colors = 0;
    int highScore5Colors = 0;

    /// The stored form: fourteen members in field order, no blanks.
    std::string getAsJSON() const;
    nlohmann::ordered_json toJson() const;
    void initDefault(const std::string& objName);
    /// Reads a stored text forgivingly; "" or a text that is no JSON object gives the
    /// default record. The stage is always open afterwards, whatever the text said.
    void setFromJSON(const std::string& objName, const std::string& json);

    // The fields of one colour level (2 to 5); nullptr for any other count.
    bool* unlockedFor(int colors);
    int* starsFor(int colors);
    int* highScoreFor(int colors);
};
