// Rewarded videos through the real scene with a service the test drives: what each finished,
// skipped or failed video grants, when it is stored, and the questions asked when no video
// can be shown.
#include "harness/SceneHarness.h"
#include "harness/ScriptedVideoService.h"

#include "game/ContinueController.h"
#include "game/VideoAdListener.h"
#include "progress/AppConfig.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "ui/ModalController.h"

#include <gtest/gtest.h>

namespace {

using engine::ShowResult;

// A scripted service stands in for the real one, so a video stays open until the test closes it
// with a chosen result. Rewards then travel the normal way through the listener into the settings
// and the running game.
struct RewardedVideo : ::testing::Test {
    std::shared_ptr<ScriptedVideoService> videos = std::make_shared<ScriptedVideoService>();
    // The service is declared before the harness because the factory may hand it out while the
    // harness is being constructed. Test and game share the same object through the shared
    // pointer.
    SceneHarness h{[this] {
        SceneHarness::Config c;
        c.videos = [this](engine::Engine&) { return videos; };
        return c;
    }()};
    GameControllerScript& g = h.game();

    void SetUp() override {
        // Each test starts with a reachable network and a video ready, and switches off only the
        // condition it is about.
        h.engine().platform().setNetworkReachableOverride(true);
        videos->ready = true;
    }
    // Closes the open video and steps one frame, so the result has been dealt with before the
    // caller looks at it. A failed assertion leaves only this helper, not the calling test.
    void watch(ShowResult result) {
        ASSERT_TRUE(videos->isShowing());
        videos->close(result);
        h.step();
        ASSERT_FALSE(videos->isShowing());
    }
    std::string bigMessage() const {
        auto* t = g.levelUpText ? g.levelUpText->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "";
    }
    // Restarts free play, lands the given number of matching throws and then misses once. The
    // score is thus earned by play, and the game ends with exactly that many points.
    void loseAGameAt(int score) {
        Settings::freePlayWheelName = "Circle";
        Settings::freePlayWheelColors = 3;
        g.restartInFreeplayMode();
        for (int i = 0; i < score; ++i) h.throwBall(true);
        h.throwBall(false);
        ASSERT_TRUE(g.isGameOver);
    }
    ModalController* modal() { return h.scene().findObjectOfType<ModalController>(true); }
    // Visibility is checked along with the identifier, since an identifier alone does not prove
    // that the dialog is on screen.
    bool dialogShows(const std::string& id) { return modal()->isModalVisible() && modal()->messageID == id; }
};

TEST_F(RewardedVideo, TheListenerStartsTheServiceWithTheGameIdentifier) {
    EXPECT_TRUE(videos->initialized);
    EXPECT_EQ(videos->gameId, AppConfig::VIDEO_GAME_ID);
    EXPECT_FALSE(videos->initializedInTestMode);
}

TEST_F(RewardedVideo, AFinishedVideoForGemsAddsFiftyAndThanksButIsStoredOnlyAtTheNextPause) {
    Settings::gemsValue = 10;
    // Puts a known 10 into the stored preferences. After the video the value in memory is 60 while
    // the stored one must still read 10, until the pause notification writes it.
    Settings::saveUserResults();
    VantroUtils::EarnOnAds("gems");
    ASSERT_EQ(videos->shown, std::vector<std::string>{"rewardedVideo"});
    watch(ShowResult::Finished);
    EXPECT_EQ(Settings::gemsValue, 60);
    // A finished video uses up the promise, which goes back to 0, so it cannot be paid out twice.
    EXPECT_EQ(VantroUtils::earnGemsOrContinues, 0);
    EXPECT_EQ(bigMessage(), g.tr("CODE.MESSAGES.THANKYOU"));
    EXPECT_EQ(h.countSound("buy_sound"), 1);
    EXPECT_EQ(h.countLog(" LISTENER ADD WATCHED: 1"), 1);
    EXPECT_EQ(h.countLog(" LISTENER ADD WATCHED: vantro.earnonvideoads.50"), 1);
    EXPECT_EQ(h.prefs().getInt("gemsValue"), 10);
    h.engine().notifyApplicationPause(true);
    EXPECT_EQ(h.prefs().getInt("gemsValue"), 60);
}

TEST_F(RewardedVideo, AFinishedVideoForTheLostGameResumesItWithItsScoreAndStoresAtOnce) {
    loseAGameAt(3);
    Settings::gemsValue = 321;  // stored only by the save the video continue makes
    g.continueController()->OnContinueWith("videoad");
    // 3 is the promise for playing on with the lost game, whereas a promise of gems is held as 1.
    ASSERT_EQ(VantroUtils::earnGemsOrContinues, 3);
    watch(ShowResult::Finished);
    EXPECT_FALSE(g.isGameOver);
    EXPECT_EQ(g.scoreValue, 3);
    // No pause is notified in this test, so 321 can have reached the preferences only through a
    // save made by the continue itself.
    EXPECT_EQ(h.prefs().getInt("gemsValue"), 321);
    EXPECT_EQ(h.countLog(" LISTENER ADD WATCHED: restartFromVideoAd"), 1);
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, 4);
}

TEST_F(RewardedVideo, ASkippedVideoGivesNothingAndTheNextFinishedOneGivesItsOwnReward) {
    Settings::gemsValue = 5;
    Settings::bonusContinueCount = 0;
    VantroUtils::EarnOnAds("gems");
    watch(ShowResult::Skipped);
    EXPECT_EQ(Settings::gemsValue, 5);
    // Skipping pays nothing but leaves the gems promise standing. The request below must replace
    // it, otherwise the finished video would pay 50 gems instead of one continue.
    EXPECT_EQ(VantroUtils::earnGemsOrContinues, 1);
    EXPECT_EQ(h.countLog("The ad was skipped before reaching the end."), 1);
    EXPECT_EQ(h.countSound("buy_sound"), 0);

    VantroUtils::showRewardedAdd("continues");
    watch(ShowResult::Finished);
    EXPECT_EQ(Settings::gemsValue, 5);
    EXPECT_EQ(Settings::bonusContinueCount, 1);
}

TEST_F(RewardedVideo, AFailedVideoGivesNothing) {
    Settings::bonusContinueCount = 2;
    VantroUtils::EarnOnAds("continues");
    watch(ShowResult::Failed);
    EXPECT_EQ(Settings::bonusContinueCount, 2);
    EXPECT_EQ(h.countLog("The ad was failed to load."), 1);
}

TEST_F(RewardedVideo, AnUnknownRewardTextKeepsThePromiseBeforeIt) {
    struct Case {
        const char* before;  // "" : nothing promised
        int gems, continues;
    };
    // An unknown reward text changes no promise. With none standing, a finished video gives one
    // continue, while a gems promise left over from a failed video still pays its 50 gems.
    for (const Case& c : {Case{"", 0, 1}, Case{"gems", 50, 0}, Case{"continues", 0, 1}}) {
        SCOPED_TRACE(c.before);
        Settings::gemsValue = 0;
        Settings::bonusContinueCount = 0;
        // The promise is static and would otherwise carry over from one case to the next.
        VantroUtils::earnGemsOrContinues = 0;
        if (*c.before) {
            VantroUtils::EarnOnAds(c.before);
            // The video has to fail here, because a finished one would clear the promise that the
            // case wants to keep.
            watch(ShowResult::Failed);
        }
        VantroUtils::EarnOnAds("lives");
        watch(ShowResult::Finished);
        EXPECT_EQ(Settings::gemsValue, c.gems);
        EXPECT_EQ(Settings::bonusContinueCount, c.continues);
    }
}

TEST_F(RewardedVideo, WithNoVideoReadyGemsAndContinuesSayNotAvailableAndTheLostGameSaysNothing) {
    videos->ready = false;
    struct Case {
        const char* reward;
        const char* dialog;  // "" : none
    };
    for (const Case& c : {Case{"gems", "EARNGEMS"}, Case{"continues", "EARNFROMADS"}, Case{"continueForAd", ""}}) {
        SCOPED_TRACE(c.reward);
        // Takes down the dialog of the previous case and gives it a second to go, so the last
        // case, which expects none, does not see an old one.
        g.CloseModalYesNo();
        h.run(1);
        VantroUtils::EarnOnAds(c.reward);
        h.step();
        EXPECT_TRUE(videos->shown.empty());
        if (*c.dialog) {
            EXPECT_TRUE(dialogShows(c.dialog));
            EXPECT_EQ(modal()->modalDialogYesNoText->text, g.tr("GAME.MODAL.ADNOTAVAILABLE.TRYAGAIN"));
        } else {
            EXPECT_FALSE(modal()->isModalVisible());
        }
    }
}

TEST_F(RewardedVideo, WithoutANetworkTheOfferAsksAboutTheNetworkAndPromisesNothing) {
    h.engine().platform().setNetworkReachableOverride(false);
    VantroUtils::showRewardedAdd("continues");
    h.step();
    EXPECT_TRUE(dialogShows("EARNFROMADS"));
    // The promise stays at 0 because the request is turned down before anything is promised.
    EXPECT_EQ(VantroUtils::earnGemsOrContinues, 0);
    EXPECT_TRUE(videos->shown.empty());
}

TEST_F(RewardedVideo, TheContinueDialogOffersTheVideoOnlyWhileOneIsReady) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        // Readiness is set before the dialog is shown. Both values run on one scene, so the second
        // pass also proves that the cover put up in the first comes off again.
        videos->ready = ready;
        loseAGameAt(1);
        g.continueController()->showContinue();
        h.step();
        ContinueController& cc = *g.continueController();
        EXPECT_EQ(cc.videoAdContinueDisabled->activeSelf(), !ready);
        // Each option reads as two lines: what it is and what it costs.
        for (engine::GameObject* option : {cc.creditsContinue, cc.gemsContinue, cc.videoAdContinue}) {
            engine::Transform* info = option->transform().find("ContinueCostInfo");
            ASSERT_NE(info, nullptr) << option->name();
            ASSERT_GT(info->childCount(), 0) << option->name();
            auto* line = info->child(0)->gameObject().getComponent<engine::Text>();
            ASSERT_NE(line, nullptr) << option->name();
            EXPECT_FALSE(line->text.empty()) << option->name();
        }
        EXPECT_EQ(cc.videoAdContinue->transform().find("ContinueCostInfo")->gameObject().activeSelf(), ready)
            << "under the cover only the cover's notice reads";
        EXPECT_EQ(cc.videoAdContinue->transform().find("ContinueCostInfo")->child(0)->gameObject().getComponent<engine::Text>()->text,
                  g.tr("GUI.CONTINUE.VIDEO.COST"));
        // Closes the dialog and returns to the menus, so the next pass loses a new game from a
        // settled state.
        g.continueController()->hideContinue(false);
        g.abandonGameToMenus();
        h.run(1);
    }
}

TEST_F(RewardedVideo, AfterAVideoARunningGameGetsItsHiddenBallBackAndALostGameDoesNot) {
    struct Case {
        ShowResult result;
        bool lost;
        bool ballShown;
    };
    // A running game gets its ball back whatever the result of the video. The lost game keeps it
    // hidden even after a finished one, which here was watched for gems and not to play on.
    for (const Case& c : {Case{ShowResult::Finished, false, true}, Case{ShowResult::Skipped, false, true},
                          Case{ShowResult::Failed, false, true}, Case{ShowResult::Finished, true, false}}) {
        SCOPED_TRACE(engine::showResultName(c.result) + std::string(c.lost ? " after a loss" : ""));
        if (c.lost) {
            loseAGameAt(1);
        } else {
            Settings::freePlayWheelName = "Circle";
            Settings::freePlayWheelColors = 3;
            g.restartInFreeplayMode();
            h.run(1);
        }
        ASSERT_NE(g.ball, nullptr);
        g.ball->setActive(false);  // hidden, as between two throws
        VantroUtils::EarnOnAds("gems");
        watch(c.result);
        EXPECT_EQ(g.ball->activeSelf(), c.ballShown);
        g.abandonGameToMenus();
        h.run(1);
    }
}

TEST_F(RewardedVideo, ThePlayedOnLostGameSpawnsItsBallOnceAfterTheVideo) {
    loseAGameAt(2);
    g.continueController()->OnContinueWith("videoad");
    // Only one frame passes after the close, too few for the delayed spawn of the continue. If the
    // ball were already active at this point, the video's own handling would have shown it.
    watch(ShowResult::Finished);
    EXPECT_FALSE(g.ball->activeSelf()) << "the continue spawns it a moment later, not the video";
    h.run(0.5);
    EXPECT_TRUE(g.ball->activeSelf());
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, 3);
}

TEST_F(RewardedVideo, ASecondListenerInALaterSceneDestroysItselfAndTheFirstStays) {
    VideoAdListener* first = VideoAdListener::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(VideoAdListener::Instance(h.scene()), first);
    // Loading the scene a second time would bring in another listener, while the static instance
    // from the first load is still alive. The two steps that follow let the surplus one remove
    // itself.
    h.engine().loadScene("game");
    h.step(2);
    int listeners = 0;
    // Destroyed objects can still be in the list, so they are skipped and only living listeners
    // are counted.
    for (auto& o : h.scene().objects())
        if (!o->isDestroyed() && o->getComponent<VideoAdListener>()) ++listeners;
    EXPECT_EQ(listeners, 1);
    EXPECT_EQ(VideoAdListener::instance, first);
    EXPECT_EQ(VideoAdListener::Instance(h.scene()), first);
    // The rewards reach the new scene's game.
    auto* game = h.scene().findWithTag("GameController")->getComponent<GameControllerScript>();
    // The surviving listener must look up the controller of the current scene. One kept from the
    // first load would belong to a scene that is gone.
    EXPECT_EQ(first->game(), game);
}

}  // namespace
