// The version check against a real local server on 127.0.0.1, and the rating reminder.
#include "harness/ClosedPort.h"
#include "harness/SceneHarness.h"
#include "harness/TempFolder.h"

#include "engine/Http.h"
#include "engine/PlayerPrefs.h"
#include "harness/TempFolder.h"
#include "l10n/FormatText.h"
#include "progress/AppConfig.h"
#include "progress/Settings.h"
#include "protocol/ServerMessages.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {
using namespace std::chrono_literals;

// The version endpoint on a port the OS picks, answering what the test sets.
class VersionServer {
public:
    // Returns only once the server reports that it is running, so a test may start a scene with
    // address() straight away. The handler is registered before the listening thread starts.
    VersionServer() {
        server_.Get("/versioncheck/mobile.php", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on the server's threads while the test changes the answer and reads
            // the queries, so body_, status_ and queries_ are all used under this one mutex.
            std::lock_guard lock(mutex_);
            // The query is recorded before the reply goes out, so a client that has its answer has
            // already been counted by requests().
            queries_.push_back(req.params);
            res.status = status_;
            res.set_content(body_, "text/plain");
        });
        // Binding is kept apart from listening so that port_ is known before the thread starts;
        // listening blocks until stop().
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    // stop() makes listen_after_bind() return, and only then can join() finish. Destroying a
    // thread that is still joinable would end the whole test program.
    ~VersionServer() {
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void answer(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
        status_ = status;
    }
    size_t requests() {
        std::lock_guard lock(mutex_);
        return queries_.size();
    }
    // Hands out a copy made under the lock, so the caller can go through it while the server takes
    // further requests. With no request yet, it is empty.
    httplib::Params lastQuery() {
        std::lock_guard lock(mutex_);
        return queries_.empty() ? httplib::Params{} : queries_.back();
    }

private:
    httplib::Server server_;
    std::mutex mutex_;
    std::vector<httplib::Params> queries_;
    std::string body_ = "error";
    int status_ = 200;
    int port_ = 0;
    std::thread thread_;
};

SceneHarness::Config withServer(const std::string& address) {
    SceneHarness::Config c;
    c.server = address;
    return c;
}

// Lets the transfers finish without moving the game clock (the retry waits on it), then
// gives the waiting routine its frame.
void awaitReplies(SceneHarness& h) {
    // The limit is real time, since game time stands still in this loop. It keeps a lost reply
    // from hanging the test run.
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (h.engine().http().pending() > 0 && std::chrono::steady_clock::now() < limit) {
        h.engine().http().poll();
        std::this_thread::yield();
    }
    ASSERT_EQ(h.engine().http().pending(), 0u) << "the local server never answered";
    h.step(2);
}

// The back key on the home screen: the update offer when one is known, else the quit question.
std::string backKeyQuestion(SceneHarness& h) {
    h.back();
    ModalController& m = *gameDialog(&h.game());
    // "(closed)" stands in for the message id when no dialog opened, so a failed comparison says
    // so. The id is copied before the dialog is closed.
    std::string id = m.isModalVisible() ? m.messageID : "(closed)";
    if (m.isModalVisible()) m.CloseModalYesNo();
    h.run(0.6);
    return id;
}
}  // namespace

TEST(VersionCheck, AsksTheServerWithTheAppAndItsVersion) {
    VersionServer server;
    SceneHarness h(withServer(server.address()));
    awaitReplies(h);
    ASSERT_EQ(server.requests(), 1u);
    const httplib::Params q = server.lastQuery();
    // A missing parameter reads as "(none)", which turns up in the failure text instead of
    // dereferencing q.end().
    auto value = [&](const char* key) {
        auto it = q.find(key);
        return it == q.end() ? std::string("(none)") : it->second;
    };
    EXPECT_EQ(value("appid"), AppConfig::APP_ID);
    EXPECT_EQ(value("appver"), "1.9.1.0");
    // The two checks on "unique" need each other: empty text would pass the digit check, while a
    // missing key, read as "(none)", would pass this one and fail on the bracket.
    EXPECT_FALSE(value("unique").empty());
    EXPECT_EQ(value("unique").find_first_not_of("0123456789"), std::string::npos) << value("unique");
}

TEST(VersionCheck, EachReplyEndsTheCheckAndOnlyAWellFormedYesOffersTheUpdate) {
    struct Row {
        const char* body;
        bool update;
        const char* newest;
        const char* logLine;
        const char* backKey;
    };
    // All rows end the check, even those with an unusable reply. Text that does not parse, such as
    // the object cut off at "tru", logs "error no json". The row with the number 2 and the text
    // "yes" does parse, but its wrongly typed fields are reported as lacking.
    const Row rows[] = {
        {R"({"newest_version":"2.0.0.0","update_available":true})", true, "2.0.0.0", "checkversion: {", "UPDATEAVAILABLE"},
        {R"({"newest_version":"1.9.1.0","update_available":false,"extra":1})", false, "1.9.1.0", "checkversion: {", "QUIT_APP"},
        {"error", false, "", "checkversion: error", "QUIT_APP"},
        {"<html>502 Bad Gateway</html>", false, "", "error no json", "QUIT_APP"},
        {R"({"newest_version":"2.0.0.0","update_available":tru)", false, "", "error no json", "QUIT_APP"},
        {R"({"newest_version":2,"update_available":"yes"})", false, "", "lacks newest_version or update_available", "QUIT_APP"},
        {"", false, "", "error no json", "QUIT_APP"},
    };
    VersionServer server;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.body);
        server.answer(r.body);
        // One server serves all rows, so requests are counted from here rather than from zero.
        const size_t before = server.requests();
        SceneHarness h(withServer(server.address()));
        awaitReplies(h);
        EXPECT_TRUE(Settings::wasVersionChecked);
        EXPECT_EQ(Settings::isUpdateAvailable, r.update);
        EXPECT_EQ(Settings::newestVersionAvailable, r.newest);
        EXPECT_EQ(h.countLog(r.logLine), 1);
        EXPECT_EQ(backKeyQuestion(h), r.backKey);
        // 61 seconds is past the one-minute retry, so an unchanged count shows that this reply
        // really closed the check.
        h.run(61);
        EXPECT_EQ(server.requests(), before + 1) << "asked once per run";
    }
}

TEST(VersionCheck, ALongReplyIsLoggedShortened) {
    VersionServer server;
    // The log gives the full size of the reply, but no line may reach 400 characters, so the 5000
    // characters cannot have been logged whole.
    server.answer(std::string(5000, 'x'));
    SceneHarness h(withServer(server.address()));
    awaitReplies(h);
    EXPECT_TRUE(Settings::wasVersionChecked);
    EXPECT_EQ(h.countLog("(5000 bytes)"), 1);
    for (const std::string& line : h.logLines) EXPECT_LT(line.size(), 400u);
}

TEST(VersionCheck, AReplyPastItsCapIsCutOffAndCountsAsNoAnswer) {
    VersionServer server;
    // One byte over the limit is enough. Unlike the 5000 bytes of junk above, which end the check,
    // an oversized reply counts as a failed transfer and leaves it open.
    server.answer(std::string(online::VERSION_REPLY_LIMIT + 1, 'x'));
    SceneHarness h(withServer(server.address()));
    awaitReplies(h);
    EXPECT_FALSE(Settings::wasVersionChecked) << "asked again in a minute";
    EXPECT_EQ(h.countLog("checkversion error: reply larger than " + std::to_string(online::VERSION_REPLY_LIMIT) + " bytes"), 1);
}

TEST(VersionCheck, WithoutAnAnswerItTriesAgainEveryMinuteAndTheGamePlaysOn) {
    VersionServer server;
    server.answer("busy", 503);
    SceneHarness h(withServer(server.address()));
    awaitReplies(h);
    EXPECT_FALSE(Settings::wasVersionChecked);
    EXPECT_EQ(h.countLog("checkversion error: HTTP 503"), 1);

    // The game goes on meanwhile.
    h.game().restartInFreeplayMode();
    h.throwBall(true);
    EXPECT_EQ(h.game().scoreValue, 1);

    // 55 seconds stay short of the retry; the 7 after them make 62 and pass it. The new answer is
    // set in between, so the second request is the one that gets it.
    h.run(55);
    EXPECT_EQ(server.requests(), 1u) << "not before a minute";
    server.answer(R"({"newest_version":"2.0.0.0","update_available":true})");
    h.run(7);
    awaitReplies(h);
    EXPECT_EQ(server.requests(), 2u);
    EXPECT_TRUE(Settings::wasVersionChecked);
    EXPECT_TRUE(Settings::isUpdateAvailable);
    // 130 seconds would hold two more retries if the good answer had not ended them.
    h.run(130);
    EXPECT_EQ(server.requests(), 2u);
}

TEST(VersionCheck, NoNetworkLeavesTheCheckOpenWithAClearLine) {
    ClosedPort nowhere;
    SceneHarness h(withServer(nowhere.address()));
    awaitReplies(h);
    EXPECT_FALSE(Settings::wasVersionChecked);
    EXPECT_FALSE(Settings::isUpdateAvailable);
    EXPECT_EQ(h.countLog("checkversion error: "), 1);
    EXPECT_EQ(backKeyQuestion(h), "QUIT_APP");
    // The failed attempt is repeated after a minute like an HTTP error, and 61 seconds leave room
    // for just one more log line.
    h.run(61);
    awaitReplies(h);
    EXPECT_EQ(h.countLog("checkversion error: "), 2) << "tried again";
    h.game().restartInFreeplayMode();
    h.throwBall(true);
    EXPECT_EQ(h.game().scoreValue, 1);
}

TEST(VersionCheck, WithoutAServerNothingIsAsked) {
    SceneHarness h;
    EXPECT_EQ(h.engine().http().pending(), 0u);
    EXPECT_EQ(h.countLog("checkversion error: no game server address"), 1);
    h.run(61);
    // The shorter text also matches the line counted above, so a count of 1 means that a minute
    // later nothing more was logged about the check.
    EXPECT_EQ(h.countLog("checkversion"), 1);
    EXPECT_FALSE(Settings::wasVersionChecked);
}

TEST(RatingReminder, AsksOnTheFifthAndEveryTenthRunUntilRated) {
    struct Row {
        int runs;
        bool rated;
        bool asks;
    };
    // Run 5 asks and so do 10, 20 and 30. Run 15 does not, though it divides by five, and neither
    // does 0, though it divides by ten. A rated app is not asked about even on runs 5 and 10.
    const Row rows[] = {{5, false, true},  {10, false, true},  {20, false, true}, {30, false, true}, {0, false, false},
                        {6, false, false}, {15, false, false}, {1, false, false}, {10, true, false}, {5, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE("run " + std::to_string(r.runs) + (r.rated ? " rated" : ""));
        TempFolder temp;
        const std::string folder = temp.str();
        {
            // The inner scope closes this store before the scene opens the same folder, so the
            // scene starts with the counter and the flag already on disk.
            engine::PlayerPrefs prefs(folder);
            prefs.setInt("gameRunCounter", r.runs);
            prefs.setBool("userHasRatedTheApp", r.rated);
        }
        {
            SceneHarness h(SceneHarness::Config{folder});
            ModalController& m = *gameDialog(&h.game());
            // The two waits bracket the moment the prompt appears: not yet at 0.9 seconds, there
            // by 1.2.
            h.run(0.9);
            EXPECT_FALSE(m.isModalVisible()) << "a second after the start";
            h.run(0.3);
            EXPECT_EQ(m.isModalVisible() && m.messageID == "RATE_PROMPT", r.asks);
            if (r.asks) {
                EXPECT_EQ(m.modalDialogYesNoText->text,
                          formatText(h.game().tr("CODE.MODAL.RATINGREMINDER"), {static_cast<long long>(r.runs)}));
                // The comparison above formats the same translation, so it would pass even if that
                // text had no place for the number. This check makes sure that the player sees the
                // run count.
                EXPECT_NE(m.modalDialogYesNoText->text.find(std::to_string(r.runs)), std::string::npos);
                EXPECT_EQ(m.parameters, "");
            }
        }
    }
}
