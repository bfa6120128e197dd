// The results screen of a story game: zero to three stars for the score, a greeting written
// and spoken, gems and continues awarded and counted up, the buttons revealed one by one and a
// closing line at the bottom. Completing a stage also opens free-play content.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <functional>
#include <string>

class GameControllerScript;

class WonStarsScreen : public engine::Component {
public:
    /// Stars from these scores, as the stage records count them.
    static constexpr int ONE_STAR_SCORE = 15, TWO_STARS_SCORE = 30, THREE_STARS_SCORE = 50;
    static constexpr float BUTTON_REVEAL_GAP = 0.09f;
    /// The names of the screen's buttons, found anywhere in the scene.
    static constexpr const char* BUTTON_NAMES[] = {"PlayNextBTN",    "ShareBTN",  "RateBTN", "StoreBTN",
                                                   "LeaderBoardBTN", "ReplayBTN", "BackBTN"};

    /// One row of the grading table.
    struct Grade {
        int stars;
        const char* messageKey;
        const char* voice;
        int gems;
        int continues;
        float messageDelay;  // seconds before the big message
    };
    /// The grade of a score; `consolation` picks the second message of a starless result.
    static Grade gradeFor(int score, bool consolation);

    // ---- Fields, in declaration order ----
    GameControllerScript* gameController = nullptr;
    engine::GameObject* star1 = nullptr;
    engine::GameObject* star2 = nullptr;
    engine::GameObject* star3 = nullptr;
    engine::GameObject* CongratulationsMsg = nullptr;
    engine::GameObject* CongratulationsMsgBottom = nullptr;
    engine::GameObject* ResultsPanel = nullptr;
    engine::GameObject* ButtonsPanel = nullptr;
    engine::GameObject* ButtonsPanel_Underground = nullptr;
    engine::GameObject* BirthdayFireworks = nullptr;
    engine::Text* gemsResults = nullptr;
    engine::Text* creditsResults = nullptr;
    /// The game's score out of the story's full score.
    engine::Text* scoreLine = nullptr;
    int gemsWon = 0;
    int creditsWon = 0;
    int localScoreValue = 0;

    /// The personal Polish greetings of the two birthday stages: the big message, the line
    /// with the age and the wish line. Set where the screen is assembled.
    struct BirthdayGreeting {
        std::string greeting, ageLine, wishLine;
    };
    BirthdayGreeting birthdayGreeting, boyslifeGreeting;

    /// What this screen calls but does not own; empty: not there. `playStageHook` is the
    /// stage menu's playStage(colors, setNewBG); without it the game restarts the same way.
    std::function<void(int, bool)> playStageHook;
    std::function<void(const std::string& title, const std::string& text)> shareSocialHook;

    // ---- Interfaces ----
    void showWonMessageWithStars(int scoreValue);
    void closeWonMessageAndShowMenu(bool backtoHome, bool fromBackButton);
    void closeWonMessageAndShowMenuInspector(bool backtoHome) { closeWonMessageAndShowMenu(backtoHome, false); }
    void backButtonClick() { closeWonMessageAndShowMenu(true, true); }
    void replayStageClick();
    void shareBTNClick();
    void rateBTNClick();
    void storeBTNClick();
    void leaderBoardBTNClick();
    bool isWonScreenVisible() const { return gameObject().activeSelf(); }

    // ---- Steps ----
    void resetStars();
    void resetWonItemsResults();
    void animSingleStar(engine::GameObject* aStar, float delay);
    void doForStarOnAnimationStart(engine::GameObject* aStar);
    void showStarsParticlesForStars(engine::GameObject* aStar);
    engine::Routine Congratulate(float delay, std::string soundPlay);
    void playCongratulationsMessage(const std::string& soundName);
    void showResults();
    void animateResults();
    engine::Routine animTextAndPlay(int toValue, float inTime, float delay, engine::Text* textObject);
    /// Whether the count-up plays its tick at step n (1-based) towards `target`.
    static bool tickAt(int target, int n);
    engine::Routine animButtonsAppearance(int buttonsCount, float delayAnims, float initDelay);
    void appearButton(engine::GameObject* aBtn);
    engine::GameObject* getButton(const std::string& btnName) const;
    engine::Routine appearBottomMsg(float initDelay);
    void MessageAndFireworksForBirthday();
    void fadeUpdate(float newAlpha);

protected:
    void awake() override;

private:
    void setBigMessage(const std::string& text);
    static void showButtonParts(engine::GameObject& button, bool shown);
    void setBottomLines(const std::string& line0, const std::string& line1);
    void playStage(int colors);
    std::string tr(const std::string& key) const;
    void playGameSound(const std::string& name);
};
