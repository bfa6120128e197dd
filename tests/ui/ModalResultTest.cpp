/*
 * Drives the yes/no dialog as a player would: a test opens a question through the game controller,
 * answers it, and checks which question follows, what the Settings counters hold and whether the
 * continue countdown stays paused. A spy put in front of the scene's screens records store tabs
 * and, when told to, video requests. State carries over between the answers of one test, so the
 * later steps rely on the gems and the dialog that the earlier ones left.
 */
#include "harness/DialogAnswers.h"
#include "harness/SceneHarness.h"

#include "game/ContinueController.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"

#include <gtest/gtest.h>

namespace {
// Store and video requests stop here; everything else reaches the scene.
struct StoreAndVideoSpy : ForwardingScreens {
    using ForwardingScreens::ForwardingScreens;
    std::vector<int> storeTabs;
    std::vector<std::string> videos;
    // While this is false, a video request goes on to the scene's own screens, which gives the
    // tests their case of no video; true makes the spy record the request and report success.
    bool videoService = false;
    void showStore(int tab) override { storeTabs.push_back(tab); }
    bool showRewardedVideo(const std::string& type) override {
        if (!videoService) return ForwardingScreens::showRewardedVideo(type);
        videos.push_back(type);
        return true;
    }
};

// The order of the members matters: the harness must exist before the references into its scene,
// and the spy wraps the harness's screens before the constructor body hands it to the game.
struct Answers : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    ModalController& m = *gameDialog(&g);
    StoreAndVideoSpy spy{h.screens()};
    std::vector<int>& storeTabs = spy.storeTabs;
    Answers() { g.setScreens(&spy); }
    void answer(const char* result) { answerDialog(m, result); }
    std::string shown() const { return shownDialog(m); }
};
}  // namespace

TEST_F(Answers, RefusingAVideoForAContinueOffersToBuyOneOrToVisitTheStore) {
    struct Row {
        int gems;
        const char* offer;
        const char* key;
    };
    // The rows sit on both sides of the price: 99 gems are one short of the 100 that a continue
    // costs, so the refusal leads to the store, while exactly 100 is enough for the offer to buy.
    for (Row r : {Row{99, "VISIT_STORE", "CODE.GAME.MODAL.NOGEMSINFO"}, Row{100, "BUY_CONTINUE", "CODE.GAME.MODAL.BUYCONTINUES"}}) {
        Settings::gemsValue = r.gems;
        g.continueBonusClick();
        EXPECT_EQ(shown(), "SHOW_AD");
        EXPECT_EQ(m.parameters, "askforstore");
        EXPECT_EQ(m.modalDialogYesNoText->text, g.tr("CODE.GAME.MODAL.VIDEOREWARD"));
        EXPECT_TRUE(g.isContinuePaused);
        answer("NO");
        EXPECT_EQ(shown(), r.offer) << r.gems;
        EXPECT_EQ(m.parameters, "");
        EXPECT_EQ(m.modalDialogYesNoText->text, formatText(g.tr(r.key), {1LL, 100LL}));
        // The pause must last through both questions; the second refusal is what ends it.
        EXPECT_TRUE(g.isContinuePaused);
        answer("NO");
        EXPECT_EQ(shown(), "(closed)");
        EXPECT_FALSE(g.isContinuePaused);
    }
    EXPECT_TRUE(storeTabs.empty());
}

TEST_F(Answers, YesToTheOffersBuysAContinueOrOpensTheStoreOnItsGemsTab) {
    Settings::gemsValue = 100;
    Settings::bonusContinueCount = 2;
    g.askForAD("askforstore");
    answer("NO");
    answer("YES");
    EXPECT_EQ(Settings::gemsValue, 0);
    EXPECT_EQ(Settings::bonusContinueCount, 3);
    EXPECT_EQ(shown(), "(closed)");
    EXPECT_TRUE(g.isContinuePaused);

    // The purchase took the last of the 100 gems, so the same refusal now finds 0 and offers the
    // store instead of a continue.
    g.askForAD("askforstore");
    answer("NO");
    ASSERT_EQ(shown(), "VISIT_STORE");
    answer("YES");
    EXPECT_EQ(storeTabs, std::vector<int>{0});
    EXPECT_EQ(shown(), "(closed)");
    EXPECT_TRUE(g.isContinuePaused);
}

TEST_F(Answers, WithoutAStoreParameterRefusingTheVideoOnlyCloses) {
    g.askForAD("");
    // The parameter decides this: with "askforstore" the same NO would lead on to an offer.
    answer("NO");
    EXPECT_EQ(shown(), "(closed)");
}

TEST_F(Answers, WithoutANetworkTheVideoLeadsToTheTryAgainQuestion) {
    h.engine().platform().setNetworkReachableOverride(false);
    // Well above the price of 100, so the refusal at the end must offer the purchase and not the
    // store.
    Settings::gemsValue = 500;
    g.askForAD("");
    answer("YES");
    EXPECT_EQ(shown(), "EARNFROMADS");
    EXPECT_EQ(m.modalDialogYesNoText->text, g.tr("GAME.MODAL.INTERNETOFF.TRYAGAIN"));
    EXPECT_TRUE(g.isContinuePaused);
    answer("YES");
    EXPECT_EQ(shown(), "EARNFROMADS") << "tried again, still offline";
    // Refusing this question leads to the offer although askForAD got an empty parameter, unlike a
    // refusal of the first question.
    answer("NO");
    EXPECT_EQ(shown(), "BUY_CONTINUE");
}

TEST_F(Answers, WithANetworkButNoVideoServiceNoVideoIsReady) {
    // With the network forced on, the failure comes from the video request itself, so the text
    // speaks of the missing video and not of the connection.
    h.engine().platform().setNetworkReachableOverride(true);
    g.askForAD("");
    answer("YES");
    EXPECT_EQ(shown(), "EARNFROMADS");
    EXPECT_EQ(m.modalDialogYesNoText->text, g.tr("GAME.MODAL.ADNOTAVAILABLE.TRYAGAIN"));
}

TEST_F(Answers, FreeGemsAsksForAVideoWithoutTheNetworkTestAndNeverOffersAContinue) {
    // Offline, as the scene starts: the answer YES goes straight to the video for gems.
    ASSERT_FALSE(h.engine().platform().isNetworkReachable());
    g.gameMenuClick(GameControllerScript::EARN_GEMS_COMMAND);
    ASSERT_EQ(shown(), "EARNGEMS");
    // The second round proves that the repeated offer still accepts YES and does not end after one
    // retry.
    for (int round = 0; round < 2; ++round) {
        answer("YES");
        EXPECT_EQ(shown(), "EARNGEMS") << "no video is ready: the same offer, to try again";
        EXPECT_EQ(m.modalDialogYesNoText->text, g.tr("GAME.MODAL.ADNOTAVAILABLE.TRYAGAIN"));
    }
    answer("NO");
    EXPECT_EQ(shown(), "(closed)");
}

TEST_F(Answers, TheVideoServiceGetsTheRequestWhenThereIsOne) {
    spy.videoService = true;
    std::vector<std::string>& videos = spy.videos;
    g.askForAD("");
    answer("YES");
    // Opens the try-again question directly, so both ways to a video are covered: SHOW_AD first,
    // then EARNFROMADS.
    g.InternetForAdsIsNotAvailable("EARNFROMADS", "");
    answer("YES");
    EXPECT_EQ(videos, (std::vector<std::string>{"continues", "continues"}));
    EXPECT_EQ(shown(), "(closed)") << "EARNFROMADS closes before the next try";
}

TEST_F(Answers, TheNoInternetQuestionTakesItsTextOrTheDefault) {
    g.InternetForAdsIsNotAvailable("EARNGEMS", "custom text");
    EXPECT_EQ(shown(), "EARNGEMS");
    EXPECT_EQ(m.modalDialogYesNoText->text, "custom text");
    EXPECT_EQ(m.parameters, "");
    g.InternetForAdsIsNotAvailable("EARNFROMADS", "");
    EXPECT_EQ(m.modalDialogYesNoText->text, g.tr("GAME.MODAL.INTERNETOFF.TRYAGAIN"));
}

TEST_F(Answers, AnUnknownDialogIsOnlyClosed) {
    m.ShowModalYesNo("SOMETHING_ELSE", ModalButtonsType::YESNO, "q", g.modalResultMethod(), "");
    const int gems = Settings::gemsValue;
    answer("YES");
    EXPECT_EQ(shown(), "(closed)");
    EXPECT_EQ(Settings::gemsValue, gems);
}

TEST_F(Answers, TheContinueDialogsBuyButtonsOpenTheStoreOnTheirTabs) {
    ContinueController& cc = *g.continueController();
    // A name that is neither "gems" nor "credits" still opens the store, with -1 in place of a tab
    // number.
    for (const char* what : {"gems", "credits", "other"}) cc.OnBuyClick(what);
    // "credits" opens the free-play tab, where the pack of ten continues is sold.
    EXPECT_EQ(storeTabs, (std::vector<int>{0, 2, -1}));
}
