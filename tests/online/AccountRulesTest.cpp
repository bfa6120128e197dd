// The account panel and the strip against a stand-in server: toggles that show their state,
// the registration's password and name rules, the player's own row, shared places and a
// game without the integrity salt.
#include "CannedServer.h"
#include "LeaderBoardsScene.h"

#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "protocol/Crypt.h"
#include "themes/Constants.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::CannedServer;
using testing_support::rankingReply;

namespace {

// The channels are floats, so they are compared with a tolerance. 0.001 is finer than one step of
// an 8-bit channel (1/255, about 0.004), so two neighbouring shades still count as different.
bool sameColor(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f && std::abs(a.a - b.a) < 1e-3f;
}

// A top-scores reply with one row per (login, score), best first.
std::string scoresReply(const std::vector<std::pair<std::string, int>>& rows, int playerpos) {
    // An ordered object keeps the rows in the order given; a sorted one would put "10" before "2".
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    int i = 0;
    for (const auto& [login, score] : rows)
        data[std::to_string(++i)] = {{"userid", login}, {"usr", login}, {"scr", std::to_string(score)},
                                     {"gem", "1"},      {"ply", "1"},   {"tme", "60"},
                                     {"os", "and"},     {"country", ""}};
    nlohmann::ordered_json reply;
    // One more than the rows, as the game reads count - 1 of them: seven rows go out with count 8.
    reply["count"] = static_cast<int>(rows.size()) + 1;
    reply["playerpos"] = playerpos;
    reply["data"] = data;
    return reply.dump();
}

// The order of the members matters. The scene is built from the server's address and, declared
// later, is destroyed first, so the server outlives the game that talks to it. The two references
// point into the scene and must not be used after it.
struct AccountRules : ::testing::Test {
    CannedServer server;
    LeaderBoardsScene s{server.baseUrl()};
    LeaderBoardsController& lb = s.lb;
    ModalController& dialog = *gameDialog(&s.g);

    void openRegistration() {
        s.open();
        s.click("LoginBtn");
        s.settle();
        s.setToggle("RegisterToggle", true);
        s.settle();
    }
    /// Fills the registration form (terms accepted) and presses the confirm button.
    void registerAs(const std::string& user, const std::string& password) {
        // Both password fields get the same text, so a refusal cannot come from a mismatch. The
        // toggle is set, not flipped, so a second call in one test leaves the terms accepted. The
        // public name stays as it was.
        s.type("UserName", user);
        s.type("Password", password);
        s.type("ConfirmPassword", password);
        s.setToggle("Legal", true);
        s.click("LoginRegisterBTN");
        s.settle();
    }
    engine::Color placeholderColor(const std::string& field) {
        return VantroUtils::Find(&s.at(field), "Placeholder", true)->getComponent<engine::Text>()->color;
    }
    std::string place() { return LeaderBoardsScene::textOf(s.child(s.child(lb.UserInfoAcrossTabs, 0), 0)); }
};

TEST_F(AccountRules, EveryToggleShowsABoxWithACheckMarkWhileOn) {
    // An ASSERT in here leaves the lambda, not the test, so the remaining toggles are still
    // checked; the name in the messages tells which one failed.
    auto check = [](engine::Toggle& t) {
        const std::string name = t.gameObject().name();
        engine::GameObject* box = VantroUtils::Find(&t.gameObject(), "CheckBox", true);
        ASSERT_NE(box, nullptr) << name;
        auto* boxImage = box->getComponent<engine::Image>();
        ASSERT_TRUE(boxImage && boxImage->sprite) << name;
        EXPECT_EQ(boxImage->sprite->path, "Sprites/toggle_box");
        EXPECT_GT(boxImage->effectiveAlpha(), 0.5f) << name << ": the box is seen";
        EXPECT_TRUE(box->activeInHierarchy()) << name;
        engine::GameObject* mark = VantroUtils::Find(box, "Checkmark", true);
        ASSERT_NE(mark, nullptr) << name;
        EXPECT_GT(mark->getComponent<engine::Image>()->effectiveAlpha(), 0.5f);
        EXPECT_EQ(mark->activeSelf(), t.isOn()) << name;
    };
    auto filter = [&](const char* group, int i) -> engine::Toggle& {
        return *VantroUtils::Find(&s.at(group), "Toggle" + std::to_string(i), true)->getComponent<engine::Toggle>();
    };
    s.open();
    s.click("FiltersBTN");
    s.settle();
    for (const char* group : {"PeriodToggles", "PlatformToggles"})
        for (int i = 0; i < 4; ++i) check(filter(group, i));
    engine::Toggle& week = filter("PeriodToggles", 1);
    engine::Toggle& month = filter("PeriodToggles", 2);
    ASSERT_TRUE(month.isOn()) << "the stored period";
    week.click();
    EXPECT_TRUE(VantroUtils::Find(&week.gameObject(), "Checkmark", true)->activeSelf());
    EXPECT_FALSE(VantroUtils::Find(&month.gameObject(), "Checkmark", true)->activeSelf()) << "one period at a time";
    lb.OnFiltersButton();
    s.settle();

    s.click("LoginBtn");
    s.settle();
    s.setToggle("RegisterToggle", true);
    s.settle();
    for (const char* name : {"RegisterToggle", "Newsletter", "Legal"}) check(s.part<engine::Toggle>(name));
    // Switched by the player, by the code and quietly: the mark follows every time.
    engine::Toggle& legal = s.part<engine::Toggle>("Legal");
    engine::GameObject* legalMark = VantroUtils::Find(&legal.gameObject(), "Checkmark", true);
    legal.click();
    EXPECT_TRUE(legalMark->activeSelf());
    // The second argument asks for no change notice. A mark that followed the notice alone would
    // still be on here.
    legal.setIsOn(false, false);
    EXPECT_FALSE(legalMark->activeSelf());
}

TEST_F(AccountRules, RegistrationWantsTheSameSixCharactersAsTheLogin) {
    openRegistration();
    // Five characters, one short of the limit. The name, the confirmation and the terms are in
    // order, so the length is the one thing left to refuse.
    registerAs("bob", "12345");
    EXPECT_TRUE(server.received("account").empty()) << "an account that could never log in is not made";
    ASSERT_TRUE(dialog.isModalVisible());
    EXPECT_EQ(dialog.messageID, "CREATEACCOUNTDATA_MISSING");
    EXPECT_EQ(dialog.modalDialogYesNoText->text, formatText(s.tr("CODE.LEADERBOARD.PASSWORDSHORT"), {6LL}));
    EXPECT_TRUE(sameColor(placeholderColor("Password"), Constants::ErrorColorForText));
    EXPECT_TRUE(sameColor(placeholderColor("ConfirmPassword"), Constants::ErrorColorForText));
    // The typed text has to change colour as well as the hint, because the hint is hidden while
    // the field holds text.
    EXPECT_TRUE(sameColor(s.part<engine::InputField>("Password").textComponent->color, Constants::ErrorColorForText));
    lb.ModalResult("CREATEACCOUNTDATA_MISSING", "NO", "");

    registerAs("bob", "123456");
    // The server's list covers the whole test, so a single entry also says that the refused
    // attempt sent nothing.
    ASSERT_EQ(server.received("account").size(), 1u);
    EXPECT_EQ(server.received("account")[0]["op"], "signup");
}

TEST_F(AccountRules, NamesKeepTheLettersOfEveryScript) {
    openRegistration();
    s.type("PublicName", "Zofia Łukasiewicz!");
    EXPECT_EQ(s.part<engine::InputField>("PublicName").text(), "Zofia Łukasiewicz");
    s.type("PublicName", "Kai 凯 ٣");
    EXPECT_EQ(s.part<engine::InputField>("PublicName").text(), "Kai 凯 ٣") << "letters and digits of any script stay";
    // The literal is split because a hex escape swallows the hex digits that follow it: written
    // together, \x81 and the e would be read as one escape. Adjacent literals are joined again.
    s.type("PublicName",
           "Zofia\xC5\x81"
           "e\xCC\x81");  // an e and its accent typed apart
    // The e and U+0301 (CC 81) come out as the one letter U+00E9 (C3 A9). An accent dropped for
    // being no letter would leave a bare e.
    EXPECT_EQ(s.part<engine::InputField>("PublicName").text(), "Zofia\xC5\x81\xC3\xA9") << "in NFC";

    // A user name that would lose a character is refused, not changed behind the player's back.
    registerAs("ann-1", "secret1");
    EXPECT_TRUE(server.received("account").empty());
    EXPECT_EQ(dialog.modalDialogYesNoText->text, s.tr("CODE.LEADERBOARD.BADUSERNAME"));
    lb.ModalResult("CREATEACCOUNTDATA_MISSING", "NO", "");

    // The passwords and the accepted terms are still in the form after the refusal, so just the
    // names are typed again. The spaces around the user name are trimmed before it is sent; the
    // one inside stays.
    s.type("UserName", " Kai 凯 ");
    s.type("PublicName", "Zofia Łukasiewicz");
    s.click("LoginRegisterBTN");
    s.settle();
    const auto sent = server.received("account");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["nuid"], "Kai 凯");
    EXPECT_EQ(sent[0]["npub"], "Zofia Łukasiewicz");
}

TEST_F(AccountRules, TheOwnRowIsFoundAsTheServerFindsTheAccount) {
    // Stored before the screen opens, because opening it logs in with the account found in the
    // settings. The password is kept there as its digest.
    Settings::userAccountLogin = "ann";
    Settings::userAccountPassword = online::GetSha256HashOnly("secret1");
    // Three of the six rows go to the podium and places 4 to 6 to the list, so place 5 is rows[1].
    // The sixth row has no login given and becomes p6.
    server.setRankingAnswer({200, rankingReply(6, 5, {"p1", "p2", "p3", "p4", "ANN"})});
    s.open();
    const auto rows = s.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1]->getComponent<engine::Image>()->enabled()) << "ANN is the account ann";
    EXPECT_FALSE(rows[0]->getComponent<engine::Image>()->enabled());
    EXPECT_EQ(lb.playerProfile.userName, "Name ANN");
}

TEST_F(AccountRules, EqualValuesShareAPlaceInTheListAndTheStrip) {
    Settings::userAccountLogin = "ann";
    Settings::userAccountPassword = online::GetSha256HashOnly("secret1");
    Settings::highScoreValue = 40;
    // The server counts places as 1 + the accounts above: ann's 40 is third.
    server.setRankingAnswer(
        {200, scoresReply({{"zed", 90}, {"max", 50}, {"bea", 40}, {"cid", 40}, {"ann", 40}, {"dan", 30}, {"eve", 30}}, 3)});
    s.open();
    // The podium takes zed, max and bea, so the list starts with cid. Two scores are above 40,
    // which puts cid and ann at 1 + 2 = 3; five are above 30, which puts dan and eve at 6.
    const auto rows = s.rows();
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> places;
    for (engine::GameObject* r : rows) places.push_back(LeaderBoardsScene::textOf(s.child(s.child(r, 0), 0)));
    EXPECT_EQ(places, (std::vector<std::string>{"3", "3", "6", "6"}));
    ASSERT_TRUE(rows[1]->getComponent<engine::Image>()->enabled()) << "ann's row";
    EXPECT_EQ(place(), "3");

    // Sent from a device that knows less, the strip still shows where the account stands.
    Settings::highScoreValue = 0;
    // A score of 0 has seven accounts above it, hence playerpos 8. The strip has to prefer the
    // place of ann's own row, whose 40 is still third.
    server.setRankingAnswer(
        {200, scoresReply({{"zed", 90}, {"max", 50}, {"bea", 40}, {"cid", 40}, {"ann", 40}, {"dan", 30}, {"eve", 30}}, 8)});
    lb.UpdateCurrentLeaderBoard(true);
    s.settle();
    EXPECT_EQ(place(), "3");
}

TEST(AccountWithoutSalt, TheStripSaysScoresAreNotSentAndNoTotalsLeave) {
    // The fixture builds its scene with the default salt, so this test makes its own server and
    // scene.
    CannedServer server;
    LeaderBoardsScene s(server.baseUrl(), "");
    Settings::userAccountLogin = "ann";
    Settings::userAccountPassword = online::GetSha256HashOnly("secret1");
    Settings::highScoreValue = 120;
    server.setRankingAnswer({200, rankingReply(4, 2, {"p1", "ann"})});
    s.open();
    EXPECT_TRUE(server.received("account").empty()) << "no logupd: the server could not trust its totals";
    EXPECT_EQ(server.received("lb").size(), 1u) << "the rankings still show";
    EXPECT_EQ(s.slotName(2), "Name ann");
    // The login and the totals travel in one message, logupd. Holding back the totals therefore
    // means no login either, even with an account stored.
    EXPECT_FALSE(s.lb.playerProfile.isLoggedIn);
    EXPECT_EQ(LeaderBoardsScene::textOf(&s.at("PlayerName")), s.tr("CODE.LEADERBOARD.SCORESNOTSENT"));
    EXPECT_FALSE(s.shown(&s.at("LoginBtn")));
    EXPECT_EQ(s.h.countLog("totals are not sent"), 1);
}

}  // namespace
