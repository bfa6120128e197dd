// The links out of the game: the information tab's buttons, the answers of the home screen's
// questions and the results screen, and the text forms the links use.
#include "PanelFixture.h"

#include "ui/ScreensOfGame.h"
#include "ui/WonStarsScreen.h"

namespace {
// Adds the expected feedback mail and a way to raise a question. feedbackMail() escapes with the
// same MyEscapeURL as the game, so it checks how the link is put together; the escaping itself is
// checked against fixed strings in LinkTexts.
struct Links : PanelScene {
    std::string feedbackMail() {
        return std::string("mailto:") + FEEDBACK +
               "?subject=" + VantroUtils::MyEscapeURL(g.tr("CODE.EMAILFEEDBACK.SUBJECT") + " [android]") +
               "&body=" + VantroUtils::MyEscapeURL(g.tr("CODE.EMAILFEEDBACK.BODY"));
    }
    // The question is raised directly but with the game's own result method, so the answer takes
    // the game's route to the links.
    void ask(const char* id, const std::string& param) { m.ShowModalYesNo(id, ModalButtonsType::YESNO, "?", g.modalResultMethod(), param); }
};
}  // namespace

TEST_F(Links, EachInformationButtonOpensItsPage) {
    open(1);
    struct Row {
        const char* button;
        std::string url;  // "" : nothing opens
        int shares;
    };
    // Each row names either a page to open or a number of shares. Share is the one button that
    // opens no address and asks for a share instead.
    const Row rows[] = {
        {"Rate", STORE_PAGE, 0},
        {"HomePage", std::string(SERVER) + "/mobile/vantro/", 0},
        {"Privacy", std::string(SERVER) + "/mobile/privacy-vantro.html", 0},
        {"Feedback", feedbackMail(), 0},
        {"Share", "", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        // The list of opened addresses isn't cleared between rows, so each row compares with the
        // length it found. The recorded shares are cleared, so their count is absolute.
        const size_t before = urls().size();
        shares.clear();
        press(r.button);
        if (r.url.empty()) {
            EXPECT_EQ(urls().size(), before);
        } else {
            ASSERT_EQ(urls().size(), before + 1);
            EXPECT_EQ(urls().back(), r.url);
        }
        EXPECT_EQ(shares.size(), static_cast<size_t>(r.shares));
    }
    // The Rate row above set this flag. Rating and updating are remembered separately, so the
    // update flag must still be unset.
    EXPECT_TRUE(Settings::userHasRatedTheApp) << "rating silences the reminder";
    EXPECT_FALSE(Settings::userHasUpdatedTheApp);

    const size_t before = urls().size();
    panel.creditsButtons(&inPanel("InfoText"));  // no link of its own
    panel.creditsButtons(nullptr);
    EXPECT_EQ(urls().size(), before);
}

// Each text is filled in on its own: an empty one gets its default and a given one is kept. The
// link is the exception and stays empty.
TEST_F(Links, SharingFromThePanelTakesTheDefaultTexts) {
    open(1);
    h.logLines.clear();
    press("Share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].title, g.tr("CODE.UTILS.SHARE.TITLE"));
    EXPECT_EQ(shares[0].descr, g.tr("CODE.UTILS.SHARE.DESCR"));
    EXPECT_EQ(shares[0].url, "") << "a link has no default";
    EXPECT_EQ(shares[0].text, g.tr("CODE.UTILS.SHARE.TEXT"));
    EXPECT_FALSE(shares[0].withImage);
    EXPECT_EQ(h.countLog("SHARE2"), 1);
    ASSERT_FALSE(shares[0].title.empty());

    engine::Sprite picture;
    // Only the description and the text are empty here, so "Mine" and the link must come through
    // unchanged. The fixture records just whether a picture was passed, not the pointer.
    VantroUtils::shareSocial("Mine", "", "https://x.example/", "", &picture);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[1].title, "Mine");
    EXPECT_EQ(shares[1].descr, g.tr("CODE.UTILS.SHARE.DESCR"));
    EXPECT_EQ(shares[1].url, "https://x.example/");
    EXPECT_TRUE(shares[1].withImage);
    // The share with a picture logs SHARE1, where the one without logged SHARE2.
    EXPECT_EQ(h.countLog("SHARE1"), 1);
}

TEST_F(Links, WithoutAStorePageOrAServer) {
    // The links are shared by the whole program. The fixture's constructor sets them again for
    // each test, so emptying them here doesn't reach the next one.
    VantroUtils::links.storePage = "";
    VantroUtils::rateInAppStore();
    ASSERT_FALSE(urls().empty());
    EXPECT_EQ(urls().back(), std::string(SERVER) + "/mobile/vantro/") << "the home page stands in for the store";

    // With the store page already empty, this takes away the fallback as well, so the three calls
    // below have nowhere to go. Each must log its own line and open nothing.
    VantroUtils::links.serverHost = "";
    h.logLines.clear();
    const size_t before = urls().size();
    VantroUtils::visitHomePage();
    VantroUtils::visitPrivacyPolicy();
    VantroUtils::updateInAppStore();
    EXPECT_EQ(urls().size(), before);
    EXPECT_EQ(h.countLog("no home page to open"), 1);
    EXPECT_EQ(h.countLog("no privacy page to open"), 1);
    EXPECT_EQ(h.countLog("no store page to open"), 1);
    // The flag is set by the call to updateInAppStore() even though no page could be opened.
    EXPECT_TRUE(Settings::userHasUpdatedTheApp);
}

TEST_F(Links, TheQuestionsOfTheHomeScreenAndTheResultsScreenReachTheLinks) {
    struct Row {
        const char* id;
        const char* param;
        const char* result;
        std::string url;  // "" : nothing opens
        int shares;
    };
    // The same id can lead to two places: RATE_SHARE opens the store on YES and asks for a share
    // on NO, while NO to EMAIL_FEEDBACK does nothing.
    const Row rows[] = {
        {"UPDATEAVAILABLE", "exitapp", "YES", STORE_PAGE, 0},
        {"RATE_SHARE", "", "YES", STORE_PAGE, 0},
        {"RATE_SHARE", "", "NO", "", 1},
        {"RATE_PROMPT", "", "YES", STORE_PAGE, 0},
        {"EMAIL_FEEDBACK", "", "YES", feedbackMail(), 0},
        {"EMAIL_FEEDBACK", "", "NO", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.id) + " " + r.result);
        const size_t before = urls().size();
        shares.clear();
        ask(r.id, r.param);
        answer(r.result);
        if (r.url.empty()) {
            EXPECT_EQ(urls().size(), before);
        } else {
            ASSERT_EQ(urls().size(), before + 1);
            EXPECT_EQ(urls().back(), r.url);
        }
        EXPECT_EQ(shares.size(), static_cast<size_t>(r.shares));
        // A question still on screen would get in the way of the next row, so it is closed here
        // and the run of 0.6 seconds lets it finish.
        if (m.isModalVisible()) m.CloseModalYesNo();
        h.run(0.6);
    }
    // Set by the YES to UPDATEAVAILABLE in the first row; the later rows must not undo it.
    EXPECT_TRUE(Settings::userHasUpdatedTheApp) << "no update offer for the rest of the run";
    EXPECT_FALSE(GameControllerScript::isUpdateKnownToBeAvailable());

    WonStarsScreen& results = *gameResults(&g);
    shares.clear();
    results.shareBTNClick();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].title, g.tr("CODE.RESULTS.SHARE.TITLE"));
    EXPECT_NE(shares[0].descr, g.tr("CODE.UTILS.SHARE.DESCR")) << "its own description";
    const size_t before = urls().size();
    results.rateBTNClick();
    ASSERT_EQ(urls().size(), before + 1);
    EXPECT_EQ(urls().back(), STORE_PAGE);
}

TEST(LinkTexts, EscapingSendsSpacesAsPercent20) {
    // Escaping goes byte by byte over UTF-8, so one letter can give two codes: "ż" is C5 BC and
    // becomes %C5%BC. A real plus becomes %2B, which keeps it apart from a space.
    const std::pair<const char*, const char*> rows[] = {
        {"a b", "a%20b"}, {"a+b", "a%2Bb"},         {"x&y=z?", "x%26y%3Dz%3F"}, {"zażółć", "za%C5%BC%C3%B3%C5%82%C4%87"},
        {"", ""},         {"keep-_.*", "keep-_.*"},
    };
    for (auto [text, escaped] : rows) EXPECT_EQ(VantroUtils::MyEscapeURL(text), escaped) << text;
}

TEST_F(Links, TheFeedbackSubjectEndsWithThePlatform) {
    VantroUtils::emailFeedback();
    ASSERT_FALSE(urls().empty());
    const std::string& mail = urls().back();
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(mail.rfind(std::string("mailto:") + FEEDBACK + "?subject=", 0), 0u);
    // This is " [android]" escaped, with %5B and %5D for the brackets. Including "&body=" proves
    // that nothing follows it in the subject.
    const std::string subjectEnd = "%20%5Bandroid%5D&body=";
    EXPECT_NE(mail.find(subjectEnd), std::string::npos) << mail;
    EXPECT_EQ(mail.find(' '), std::string::npos) << "nothing unescaped";
}
