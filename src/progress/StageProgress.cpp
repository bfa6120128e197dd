/*
 * Keeps one stage's record and converts it to and from JSON text. Settings builds a record for
 * each name in stageNames, loads it with setFromJSON and stores the result of getAsJSON. In
 * between, the game changes a record through the pointers that the three selectors return for a
 * colour count. The JSON keys are the link between saving and loading, so toJson and setFromJSON
 * must use the same ones.
 */
#include "progress/StageProgress.h"

#include "progress/JsonFields.h"
#include "progress/VantroUtils.h"

const std::array<std::string_view, 17>& StageProgress::stageNames() {
    // This order becomes the order of stageProgressArray. A renamed stage would also look under a
    // new store key and lose its saved progress.
    static const std::array<std::string_view, 17> names = {"Halloween",  "Vantro",   "Lollipop",   "Square",   "Leaves",   "Gear",
                                                           "Triangle",   "Pizza",    "Hearts",     "Birthday", "Animals",  "Planets",
                                                           "Summertime", "Boyslife", "Backschool", "Circle",   "Christmas"};
    return names;
}

nlohmann::ordered_json StageProgress::toJson() const {
    // The ordered type keeps members in the order they are added, which fixes the stored text.
    nlohmann::ordered_json j;
    j["name"] = name;
    j["isUnLocked"] = isUnLocked;
    j["unlocked2colors"] = unlocked2colors;
    j["unlocked3colors"] = unlocked3colors;
    j["unlocked4colors"] = unlocked4colors;
    j["unlocked5colors"] = unlocked5colors;
    j["stars2Colors"] = stars2Colors;
    j["stars3Colors"] = stars3Colors;
    j["stars4Colors"] = stars4Colors;
    j["stars5Colors"] = stars5Colors;
    j["highScore2Colors"] = highScore2Colors;
    j["highScore3Colors"] = highScore3Colors;
    j["highScore4Colors"] = highScore4Colors;
    j["highScore5Colors"] = highScore5Colors;
    return j;
}

std::string StageProgress::getAsJSON() const { return json_fields::compact(toJson()); }

// Replaces the whole record. Fields not named here take the defaults of the class, so the stage
// and its two-colour level are open and stars and scores are 0.
void StageProgress::initDefault(const std::string& objName) { *this = StageProgress{.name = objName}; }

void StageProgress::setFromJSON(const std::string& objName, const std::string& json) {
    if (json.empty()) return initDefault(objName);
    auto parsed = json_fields::parseObject(json);
    // Damaged text is logged and replaced, so one bad record does not stop the loading of the
    // others.
    if (!parsed) {
        VantroUtils::MyLogger(std::string("Stored ") + KEY_PREFIX + objName + " is not a JSON object; using the default record");
        return initDefault(objName);
    }
    using json_fields::readBool;
    using json_fields::readInt;
    const auto& j = *parsed;
    name = objName;  // the stored "name" member is not trusted
    unlocked2colors = readBool(j, "unlocked2colors");
    unlocked3colors = readBool(j, "unlocked3colors");
    unlocked4colors = readBool(j, "unlocked4colors");
    unlocked5colors = readBool(j, "unlocked5colors");
    stars2Colors = readInt(j, "stars2Colors");
    stars3Colors = readInt(j, "stars3Colors");
    stars4Colors = readInt(j, "stars4Colors");
    stars5Colors = readInt(j, "stars5Colors");
    highScore2Colors = readInt(j, "highScore2Colors");
    highScore3Colors = readInt(j, "highScore3Colors");
    highScore4Colors = readInt(j, "highScore4Colors");
    highScore5Colors = readInt(j, "highScore5Colors");
    isUnLocked = true;  // every stage is open to the player
}

// The pointer leads into this record, so a write through it changes the record, and it must not
// outlive it. A count such as 6 gives nullptr, which callers have to test.
bool* StageProgress::unlockedFor(int colors) {
    switch (colors) {
        case 2: return &unlocked2colors;
        case 3: return &unlocked3colors;
        case 4: return &unlocked4colors;
        case 5: return &unlocked5colors;
        default: return nullptr;
    }
}

// Uses the same counts as highScoreFor, so setStarsForStage gets both pointers or neither.
int* StageProgress::starsFor(int colors) {
    switch (colors) {
        case 2: return &stars2Colors;
        case 3: return &stars3Colors;
        case 4: return &stars4Colors;
        case 5: return &stars5Colors;
        default: return nullptr;
    }
}

int* StageProgress::highScoreFor(int colors) {
    switch (colors) {
        case 2: return &highScore2Colors;
        case 3: return &highScore3Colors;
        case 4: return &highScore4Colors;
        case 5: return &highScore5Colors;
        default: return nullptr;
    }
}
