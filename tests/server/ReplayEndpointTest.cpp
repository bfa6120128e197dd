// Proven scores over real HTTP, against SQLite and PostgreSQL: a recorded real game is sent
// as the game sends it, re-played by the game's own simulation, marked on the rankings and
// the home page, and fetched again to be watched.
#include "BackendTest.h"
#include "RawClient.h"

#include "engine/Http.h"
#include "harness/PausingScreens.h"
#include "harness/RecordedGame.h"
#include "harness/ShutGate.h"
#include "progress/AppConfig.h"
#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"
#include "protocol/ServerMessages.h"
#include "server/ReplayService.h"
#include "server/simulation/GameSimulation.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace testing_support;
using nlohmann::json;

const online::Replay& recorded() {
    static const online::Replay replay = recordBotGame(12);
    return replay;
}

class ProvenScores : public BackendTest {
protected:
    server::ServerConfig config() override {
        auto c = ServerHarness::defaultConfig();
        server::attachGameSimulation(c);
        return c;
    }
    void SetUp() override {
        BackendTest::SetUp();
        if (!server_) return;
        ASSERT_EQ(srv().signup("Ann", "secret1"), "ok");
        ASSERT_EQ(srv().signup("Bob", "secret2"), "ok");
    }

    /// The game's upload: the packed claim in the query, the replay as the body.
    Reply upload(const std::string& bytes, long long claimed, const std::string& login = "Ann", const std::string& password = "secret1") {
        nlohmann::ordered_json m;
        m["op"] = "replay";
        m["uid"] = login;
        m["pwd"] = online::GetSha256HashOnly(password);
        m["scr"] = claimed;
        m["aid"] = TEST_APP;
        const std::string target = std::string(online::REPLAY_UPLOAD_ENDPOINT) + "?data=" + engine::Http::formEncode(online::CryptSimple(m.dump())) +
                                   "&aid=" + TEST_APP;
        httplib::Client client("127.0.0.1", srv().port());
        client.set_read_timeout(30);
        auto res = client.Post(target.c_str(), bytes, "application/octet-stream");
        if (!res) return {};
        return {res->status, res->body};
    }
    std::string uploadStatus(const std::string& bytes, long long claimed) {
        const Reply r = upload(bytes, claimed);
        return ServerHarness::statusOf(r);
    }
    json download(const std::string& login) { return json::parse(srv().get(replayDownloadTarget(login)).body, nullptr, false); }
    /// The scores ranking as a newer game asks for it, with the proven mark.
    json markedScores() {
        auto m = rankingMessage("scores", "all", "all", 0, 20);
        m["prv"] = "1";
        return json::parse(srv().rankingRaw(m.dump()).body, nullptr, false);
    }
    std::string bytes() const { return online::encodeReplay(recorded()); }
    int score() const { return recorded().score; }

    ShutGate hashGate_;  // outlives the server: a hash may still stand at it when a test fails
};

TEST_P(ProvenScores, ARecordedGameProvesTheStoredBestAndCanBeWatched) {
    ASSERT_GE(score(), 12);
    ASSERT_EQ(srv().logupd("Ann", "secret1", score(), 5, 3), "ok");
    ASSERT_EQ(srv().logupd("Bob", "secret2", score() + 40, 5, 3), "ok");
    const std::string oldReply = srv().rankingRaw(rankingMessage("scores", "all", "all", 0, 20).dump()).body;

    EXPECT_EQ(uploadStatus(bytes(), score()), "proven");
    const json marked = markedScores();
    EXPECT_EQ(marked["data"]["1"]["userid"], "Bob");
    EXPECT_EQ(marked["data"]["1"]["prv"], "0");
    EXPECT_EQ(marked["data"]["2"]["userid"], "Ann");
    EXPECT_EQ(marked["data"]["2"]["prv"], "1");
    // An older game asks without "prv" and gets the reply it always got, byte for byte.
    EXPECT_EQ(srv().rankingRaw(rankingMessage("scores", "all", "all", 0, 20).dump()).body, oldReply);
    EXPECT_EQ(oldReply.find("prv"), std::string::npos);

    const json watched = download("ann");
    ASSERT_EQ(watched["status"], "ok");
    EXPECT_EQ(watched["scr"], std::to_string(score()));
    EXPECT_EQ(online::base64Decode(watched["rpl"].get<std::string>()), bytes());
    EXPECT_EQ(download("Bob")["status"], "none") << "an unproven best has nothing to watch";
    const std::string page = srv().get("/mobile/vantro/").body;
    EXPECT_NE(page.find("class=\"proven\""), std::string::npos);
    // With VANTRO_SHOTS_DIR set, the page is kept there to be looked at in a browser.
    if (const char* dir = std::getenv("VANTRO_SHOTS_DIR")) std::ofstream(std::string(dir) + "/home-proven-" + GetParam() + ".html") << page;
}

TEST_P(ProvenScores, AVerifiedPlayersReplayIsCheckedWhileEveryHashIsHeld) {
    ASSERT_EQ(srv().logupd("Ann", "secret1", score(), 5, 3), "ok");  // the digest is verified here
    srv().game().accounts().hasher().setGate([this] { hashGate_.pass(); });
    hashGate_.shut();
    // Every thread of the hash pool holds a signup's hash at the gate.
    const int threads = ServerHarness::defaultConfig().concurrentHashes;
    std::vector<std::unique_ptr<RawClient>> signups;
    for (int i = 0; i < threads; ++i) {
        signups.push_back(std::make_unique<RawClient>(srv().port()));
        signups.back()->send(getRequest(accountTarget(signupMessage("flood" + std::to_string(i), "secret1")), "Connection: close\r\n"));
    }
    for (int i = 0; i < 500 && hashGate_.waiting() < threads; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(hashGate_.waiting(), threads);
    EXPECT_EQ(uploadStatus(bytes(), score()), "proven") << "answered while the hash pool is held";
    hashGate_.open();
    for (auto& s : signups) EXPECT_EQ(ServerHarness::statusOf(ServerHarness::parseReply(s->receive(std::chrono::seconds(10)))), "ok");
    const auto verified = srv().game().accounts().hasher().verifications();
    EXPECT_EQ(ServerHarness::statusOf(upload(bytes(), score(), "Ann", "wrong")), "nouser");
    EXPECT_EQ(srv().game().accounts().hasher().verifications(), verified + 1) << "a wrong digest still hashes";
}

TEST_P(ProvenScores, AMovedTapOrAClaimAboveTheReplayIsRefusedAndChangesNothing) {
    online::Replay moved = recorded();
    for (auto& e : moved.events) {
        if (e.kind == online::ReplayEventKind::PointerDown && e.frame > 60) {
            e.frame += 1;
            break;
        }
    }
    ASSERT_EQ(srv().logupd("Ann", "secret1", score(), 5, 3), "ok");
    EXPECT_EQ(uploadStatus(online::encodeReplay(moved), score()), "refused");
    EXPECT_EQ(markedScores()["data"]["1"]["prv"], "0");
    EXPECT_EQ(download("Ann")["status"], "none");

    // Proven, then a forged claim above what the same game plays to: refused, and the proof
    // of the stored best is not touched by it.
    EXPECT_EQ(uploadStatus(bytes(), score()), "proven");
    online::Replay boasted = recorded();
    boasted.score = score() + 1;
    ASSERT_EQ(srv().logupd("Bob", "secret2", score() + 1, 5, 3), "ok");
    EXPECT_EQ(ServerHarness::statusOf(upload(online::encodeReplay(boasted), score() + 1, "Bob", "secret2")), "refused");
    const json marked = markedScores();
    EXPECT_EQ(marked["data"]["1"]["userid"], "Bob");
    EXPECT_EQ(marked["data"]["1"]["prv"], "0");
    EXPECT_EQ(marked["data"]["2"]["prv"], "1");
    EXPECT_EQ(download("Bob")["status"], "none");
    EXPECT_TRUE(srv().logContains("plays to " + std::to_string(score())));
}

TEST_P(ProvenScores, AHigherUnprovenScoreClearsTheMarkAndItsReplay) {
    ASSERT_EQ(srv().logupd("Ann", "secret1", score(), 5, 3), "ok");
    ASSERT_EQ(uploadStatus(bytes(), score()), "proven");
    ASSERT_EQ(srv().logupd("Ann", "secret1", score() + 5, 5, 4), "ok");
    EXPECT_EQ(markedScores()["data"]["1"]["prv"], "0");
    EXPECT_EQ(download("Ann")["status"], "none");
    // The old game proves nothing about the new best.
    EXPECT_EQ(uploadStatus(bytes(), score()), "stale");
}

TEST_P(ProvenScores, AnUnknownVersionIsKeptUnverifiableAndBadUploadsAreRefusedCleanly) {
    ASSERT_EQ(srv().logupd("Ann", "secret1", score(), 5, 3), "ok");
    online::Replay future = recorded();
    future.gameVersion = "99.0.0.0";
    EXPECT_EQ(uploadStatus(online::encodeReplay(future), score()), "unverifiable");
    EXPECT_EQ(markedScores()["data"]["1"]["prv"], "0");
    EXPECT_EQ(download("Ann")["status"], "none");

    EXPECT_EQ(uploadStatus("VWR\x01 not a replay", score()), "refused");
    EXPECT_EQ(upload(std::string(online::MAX_REPLAY_BYTES + 1, 'x'), score()).status, 413);
    EXPECT_EQ(upload("", score()).body, "error");
    EXPECT_EQ(ServerHarness::statusOf(upload(bytes(), score(), "Ann", "wrong")), "nouser");
    EXPECT_EQ(srv().get(std::string(online::REPLAY_UPLOAD_ENDPOINT)).status, 404) << "an upload is a POST";
    // The download refuses what is not a packed query.
    EXPECT_EQ(srv().get(std::string(online::REPLAY_DOWNLOAD_ENDPOINT) + "?data=%%%&aid=" + TEST_APP).body, "error");
}

// A newer game's replay, in a format this server cannot read, is kept unproven, as one of an
// unknown game version is: its player is not refused, and an earlier proof stays.
TEST_P(ProvenScores, AReplayInANewerFormatIsKeptUnverifiable) {
    ASSERT_EQ(srv().logupd("Ann", "secret1", score(), 5, 3), "ok");
    constexpr size_t FORMAT_BYTE = 3;  // after the magic "VWR"
    std::string newer = bytes();
    newer[FORMAT_BYTE] = static_cast<char>(newer[FORMAT_BYTE] + 1);
    newer += "fields of a newer build";
    EXPECT_EQ(uploadStatus(newer, score()), "unverifiable");
    EXPECT_EQ(sqlValue(holder_->url(), holder_->schema(), "SELECT verdict FROM replays"), "unverifiable");
    EXPECT_EQ(sqlValue(holder_->url(), holder_->schema(), "SELECT length(bytes) FROM replays"), std::to_string(newer.size()));
    EXPECT_EQ(markedScores()["data"]["1"]["prv"], "0");
    EXPECT_EQ(download("Ann")["status"], "none");
    EXPECT_TRUE(srv().logContains("is newer than this build reads"));

    EXPECT_EQ(uploadStatus(bytes(), score()), "proven");
    EXPECT_EQ(uploadStatus(newer, score()), "unverifiable");
    EXPECT_EQ(download("Ann")["status"], "ok") << "the proof stays";
    EXPECT_EQ(markedScores()["data"]["1"]["prv"], "1");

    std::string older = bytes();
    older[FORMAT_BYTE] = 0;
    EXPECT_EQ(uploadStatus(older, score()), "refused") << "no build ever wrote format 0";
}

// A story stage won at 50 points by taps alone, and games the player paused (the store) or
// continued by videos or beyond a new player's purse: each proves its score over HTTP.
TEST_P(ProvenScores, WonPausedAndContinuedGamesProveTheirScores) {
    static const auto games = [] {
        SkilledGameSetup story;
        story.stage = "Hearts";
        story.colors = 3;
        const online::Replay won = recordSkilledGame(story);
        const auto videos = recordPaidContinues("videoAdContinue", true, 2);
        const auto gems = recordPaidContinues("gemsContinue", false, 10);
        const auto paused = recordPausedGame(theStore().open, theStore().close, 1.7);
        const auto storeVideo = recordGameWithAVideoInTheStore();
        EXPECT_EQ(videos.failure + gems.failure + paused.failure + storeVideo.failure, "");
        return std::vector<std::pair<std::string, online::Replay>>{{"won", won},
                                                                   {"videos", videos.replay},
                                                                   {"gems", gems.replay},
                                                                   {"paused", paused.replay},
                                                                   {"storevideo", storeVideo.replay}};
    }();
    for (const auto& [name, replay] : games) {
        ASSERT_GT(replay.score, 0) << name;
        ASSERT_EQ(srv().signup(name, "secret9"), "ok");
        ASSERT_EQ(srv().logupd(name, "secret9", replay.score, replay.level, 3), "ok");
        EXPECT_EQ(ServerHarness::statusOf(upload(online::encodeReplay(replay), replay.score, name, "secret9")), "proven") << name;
        const json watched = download(name);
        EXPECT_EQ(watched["status"], "ok") << name;
        EXPECT_EQ(watched["scr"], std::to_string(replay.score)) << name;
    }
    EXPECT_EQ(games[0].second.score, 50);
}

class ProvenOnly : public ProvenScores {
protected:
    server::ServerConfig config() override {
        auto c = ProvenScores::config();
        c.provenOnly = true;
        return c;
    }
};

TEST_P(ProvenOnly, TheScoresRankingListsProvenScoresOnly) {
    ASSERT_EQ(srv().logupd("Ann", "secret1", score(), 5, 3), "ok");
    ASSERT_EQ(srv().logupd("Bob", "secret2", score() + 40, 50, 30), "ok");
    EXPECT_EQ(srv().ranking("scores", "all", "all", 0)["count"], 1) << "nobody proven yet";
    EXPECT_EQ(uploadStatus(bytes(), score()), "proven");
    const json scores = srv().ranking("scores", "all", "all", 0);
    EXPECT_EQ(scores["count"], 2);
    EXPECT_EQ(scores["data"]["1"]["userid"], "Ann");
    EXPECT_EQ(srv().ranking("richest", "all", "all", 0)["count"], 3) << "the other rankings list everyone";
}

INSTANTIATE_TEST_SUITE_P(Backends, ProvenScores, ::testing::Values("sqlite", "postgresql"), backendName);
INSTANTIATE_TEST_SUITE_P(Backends, ProvenOnly, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
