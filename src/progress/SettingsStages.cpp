// The story stages' operations on Settings: finding records, opening levels, stars, prices.
#include "progress/Settings.h"
#include "progress/VantroUtils.h"

namespace {
// Neither of these names has a StageProgress record, so each needs its own branch before a lookup.
const char* const FREEPLAY = "FREEPLAY";
const char* const TEN_CREDITS = "10 CREDITS";
}  // namespace

// Rebuilds one default record per stage name. Pointers handed out earlier by
// getStageProgressForName are invalid after the clear.
void Settings::initStagesProgress() {
    stageProgressArray.clear();
    for (auto name : StageProgress::stageNames()) {
        StageProgress record;
        record.initDefault(std::string(name));
        stageProgressArray.push_back(record);
    }
}

// The pointer leads into stageProgressArray, so changes through it are live until that array is
// rebuilt. Unknown names give nullptr.
StageProgress* Settings::getStageProgressForName(const std::string& stageName) {
    VantroUtils::MyLogger(stageName);
    if (stageName == FREEPLAY || stageName == TEN_CREDITS) return nullptr;
    int index = VantroUtils::findCurrentProgress(stageProgressArray, stageName);
    return index < 0 ? nullptr : &stageProgressArray[static_cast<size_t>(index)];
}

bool Settings::isStageUnlocked(const std::string& stageName) {
    // Free play keeps its flag in freePlayProgress, since the lookup below would give nullptr.
    if (stageName == FREEPLAY) return freePlayProgress.isFreePlayUnlocked;
    StageProgress* record = getStageProgressForName(stageName);
    return record && record->isUnLocked;
}

void Settings::unlockLevel(const std::string& stageName) {
    if (stageName == FREEPLAY) {
        freePlayProgress.isFreePlayUnlocked = true;
    } else if (StageProgress* record = getStageProgressForName(stageName)) {
        record->isUnLocked = true;
    }
}

bool Settings::isStageCompleted(const std::string& stageName) {
    if (stageName == FREEPLAY) return false;
    StageProgress* r = getStageProgressForName(stageName);
    // At least one star is needed on each of the four colour levels, so a score of 14 on one of
    // them leaves the stage incomplete.
    return r && r->stars2Colors != 0 && r->stars3Colors != 0 && r->stars4Colors != 0 && r->stars5Colors != 0;
}

void Settings::unlockColors(const std::string& stageName, int colorsNum) {
    // Two colours are open by default. The range also guarantees that unlockedFor returns no null
    // pointer for the write below.
    if (colorsNum < 3 || colorsNum > 5) return;
    if (StageProgress* record = getStageProgressForName(stageName)) *record->unlockedFor(colorsNum) = true;
}

int Settings::starsForScore(int score) {
    // Tested from the highest limit down: 50 gives 3, 49 gives 2, 14 gives 0.
    if (score >= 50) return 3;
    if (score >= 30) return 2;
    if (score >= 15) return 1;
    return 0;
}

void Settings::setStarsForStage(const std::string& stageName, int stageColors, int currentScore) {
    StageProgress* record = getStageProgressForName(stageName);
    if (!record) return;
    int stars = starsForScore(currentScore);
    int* storedStars = record->starsFor(stageColors);
    int* bestScore = record->highScoreFor(stageColors);
    if (!storedStars || !bestScore) return;
    // Stars and best score only rise. With 2 stars and a best of 45, a score of 20 changes
    // nothing, while 52 stores 3 and 52.
    if (*storedStars < stars) *storedStars = stars;
    if (*bestScore < currentScore) *bestScore = currentScore;
}

int Settings::getStageColorsPrice(const std::string& stageName) {
    VantroUtils::MyLogger(stageName);
    if (stageName == "Birthday" || stageName == "Animals" || stageName == "Planets") return 500;
    if (stageName == "Summertime" || stageName == "Boyslife" || stageName == "Backschool") return 700;
    if (stageName == "Halloween" || stageName == "Christmas") return 1000;
    // Also the answer for an unknown name, as no lookup is made.
    return 300;
}

int Settings::getStagePrice(const std::string& stageName) {
    if (stageName == FREEPLAY) return 100;
    if (stageName == TEN_CREDITS) return 800;
    // Story stages have no price here.
    return -1;
}
