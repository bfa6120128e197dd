/*
 * Checks the rules that decide whether a requested voice is heard: a gap of about one second
 * between voices, the player's voice switch, the Halloween wheel and the language. A request
 * passes through playAudio, which reports it to the harness's hook whether or not it is played;
 * the rules then drop it or pick a recording. A dropped voice is lost for good and does not
 * restart the gap. Delayed sounds go through the same rules when their time comes, so a setting
 * changed while they wait still counts.
 */
#include "SoundFixture.h"

#include "engine/PlayerPrefs.h"
#include "harness/TempFolder.h"

#include <filesystem>

namespace {
using VoiceRules = SoundScene;

// The pause between two requests and the clips that should be recorded, in order.
struct GapCase {
    double gapSeconds;
    std::vector<std::string> heard;
    friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.gapSeconds << " s apart"; }
};

struct VoiceGap : SoundScene, ::testing::WithParamInterface<GapCase> {};

TEST_P(VoiceGap, ASecondVoiceInsideTheSecondIsLost) {
    g.playAudio("voice", "voice_awesome", 1.0f);
    h.run(GetParam().gapSeconds);
    g.playAudio("voice", "voice_great", 1.0f);
    h.run(2);  // a lost voice is not queued either
    EXPECT_EQ(clipsHeard(), GetParam().heard);
}

// The rows bracket the one-second limit: at 0.95 s the second voice is lost, at 1.5 s it plays. A
// decimal point is not allowed in a test name, so 0.5 is written as "Ms500".
INSTANTIATE_TEST_SUITE_P(Gaps, VoiceGap,
                         ::testing::Values(GapCase{0.5, {"voice_awesome"}}, GapCase{0.95, {"voice_awesome"}},
                                           GapCase{1.5, {"voice_awesome", "voice_great"}}),
                         [](const auto& info) { return "Ms" + std::to_string(static_cast<int>(info.param.gapSeconds * 1000)); });

// The third request comes 1.2 s after the first but just 0.6 s after the lost one. It would be
// dropped if lost voices moved the start of the gap.
TEST_F(VoiceRules, TheGapCountsFromTheLastVoiceLetThroughNotFromALostOne) {
    g.playAudio("voice", "voice_awesome", 1.0f);
    h.run(0.6);
    g.playAudio("voice", "voice_cute", 1.0f);  // lost
    h.run(0.6);
    g.playAudio("voice", "voice_great", 1.0f);  // 1.2 s after the first
    EXPECT_EQ(clipsHeard(), (std::vector<std::string>{"voice_awesome", "voice_great"}));
}

// At a quarter of the speed, 1.2 s of real time is 0.3 s of game time. Measured on the game clock
// the second voice would still be inside the gap and stay unheard.
TEST_F(VoiceRules, TheGapIsRealTimeSoASlowedGameDoesNotStretchIt) {
    g.SetTimeScaleTo(0.25f);
    g.playAudio("voice", "voice_awesome", 1.0f);
    h.run(1.2);  // 1.2 s of real time, 0.3 s of game time
    g.playAudio("voice", "voice_great", 1.0f);
    EXPECT_EQ(heard("voice_great"), 1);
}

TEST_F(VoiceRules, VoicesOffSilencesVoicesButNotGameSounds) {
    Settings::playVoiceMessages = false;
    g.playAudio("voice", "voice_nogems", 1.0f);
    g.playAudio("game", "buy_sound", 1.0f);
    EXPECT_EQ(clipsHeard(), std::vector<std::string>{"buy_sound"});
    // A voice that was switched off does not hold back the next one.
    Settings::playVoiceMessages = true;
    // No time passes between this request and the silenced one, so it is heard only if a
    // switched-off voice leaves the time of the last voice untouched.
    g.playAudio("voice", "voice_nogems", 1.0f);
    EXPECT_EQ(heard("voice_nogems"), 1);
}

// Each mode keeps its wheel in its own setting. The active one is set to Halloween and the other
// to Circle, so a rule that read the wrong setting would let voices through.
TEST_F(VoiceRules, NoVoiceIsEverHeardOnTheHalloweenWheel) {
    for (GameMode mode : {GameMode::FREEPLAY, GameMode::STORYMODE}) {
        Settings::currentGameMode = mode;
        Settings::freePlayWheelName = mode == GameMode::FREEPLAY ? "Halloween" : "Circle";
        Settings::currentWheelName = mode == GameMode::STORYMODE ? "Halloween" : "Circle";
        for (const char* voice : {"voice_perfect", "voice_nogems", "voice_highscore", "voice_youwin"}) {
            g.playAudio("voice", voice, 1.0f);
            // Waits out the gap after each request, so that the wheel and not the gap explains the
            // silence.
            h.run(1.5);
        }
        // Shows that sound as such still works on this wheel; one is expected per mode, hence two
        // in the list.
        g.playAudio("game", "buy_sound", 1.0f);
    }
    EXPECT_EQ(clipsHeard(), (std::vector<std::string>{"buy_sound", "buy_sound"}));
    // Back on another wheel the voices speak again at once.
    onWheel("Circle");
    g.playAudio("voice", "voice_perfect", 1.0f);
    EXPECT_EQ(heard("voice_perfect"), 1);
}

struct LanguageCase {
    std::string langCode;
    std::string clip;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << '"' << c.langCode << "\" plays " << c.clip; }
};

struct VoiceLanguage : SoundScene, ::testing::WithParamInterface<LanguageCase> {};

// Letter case is ignored but the whole code has to match: "PL" and "pl" take the prefixed
// recording, while "pl-PL" gets the plain one.
TEST_P(VoiceLanguage, PolishTakesThePrefixedRecordingWhateverTheCase) {
    Settings::currentLangCode = GetParam().langCode;
    g.playAudio("voice", "voice_perfect", 0.8f);
    // Ends the test unless exactly one clip was played, which makes reading the first entry below
    // valid.
    ASSERT_EQ(clipsHeard(), std::vector<std::string>{GetParam().clip});
    EXPECT_FLOAT_EQ(played()[0].volume, 0.8f);
    EXPECT_TRUE(played()[0].oneShot);
}

INSTANTIATE_TEST_SUITE_P(Codes, VoiceLanguage,
                         ::testing::Values(LanguageCase{"PL", "pl_voice_perfect"}, LanguageCase{"pl", "pl_voice_perfect"},
                                           LanguageCase{"en", "voice_perfect"}, LanguageCase{"de-at", "voice_perfect"},
                                           LanguageCase{"pl-PL", "voice_perfect"}, LanguageCase{"", "voice_perfect"}),
                         [](const auto& info) {
                             std::string n = info.param.langCode.empty() ? "empty" : info.param.langCode;
                             // Test names may not contain a dash, so "de-at" becomes "de_at".
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

TEST_F(VoiceRules, AMissingPolishRecordingPlaysNothingRatherThanTheEnglishOne) {
    auto& voices = m.voicesSounds;
    // Works on a reference to the manager's own list, so the lookup no longer finds the recording.
    std::erase_if(voices, [](engine::GameObject* o) { return o->name() == "pl_voice_perfect"; });
    Settings::currentLangCode = "PL";
    g.playAudio("voice", "voice_perfect", 1.0f);
    EXPECT_TRUE(played().empty());
    // Rules out the gap as a reason, whether or not the failed request started one. The next voice
    // shows that the other Polish recordings still work.
    h.run(1.5);
    g.playAudio("voice", "voice_youwin", 1.0f);
    EXPECT_EQ(clipsHeard(), std::vector<std::string>{"pl_voice_youwin"});
}

// The hook's list records requests and played() records results. One request here is stopped by
// the voice switch and the other has an unknown name, yet both must arrive with their type, name
// and volume unchanged.
TEST_F(VoiceRules, EveryRequestStillReachesTheRequestHookEvenWhenDropped) {
    h.sounds.clear();
    Settings::playVoiceMessages = false;
    g.playAudio("voice", "voice_nogems", 1.0f);
    g.playAudio("game", "no_such_sound", 0.5f);
    ASSERT_EQ(h.sounds.size(), 2u);
    EXPECT_EQ(h.sounds[0].name, "voice_nogems");
    EXPECT_EQ(h.sounds[1].type, "game");
    EXPECT_FLOAT_EQ(h.sounds[1].volume, 0.5f);
}

// A step is a sixtieth of a second: 29 steps stay just below the 0.5 s delay and 31 steps, about
// 0.517 s, lie beyond it. The last two seconds show that the sound does not repeat.
TEST_F(VoiceRules, ADelayedSoundWaitsGameTimeAndPlaysOnce) {
    g.playAudioDelayed(0.5f, "game", "swipe", 1.0f);
    h.step(29);  // 0.483 s
    EXPECT_EQ(heard("swipe"), 0);
    h.step(2);
    EXPECT_EQ(heard("swipe"), 1);
    h.run(2);
    EXPECT_EQ(heard("swipe"), 1);
}

// The switch goes off at 0.5 s, halfway through the delay. A check made at the time of the request
// would have let the voice play.
TEST_F(VoiceRules, ADelayedVoiceIsJudgedWhenItPlaysNotWhenItIsAsked) {
    g.playAudioDelayed(1.0f, "voice", "voice_great", 1.0f);
    h.run(0.5);
    Settings::playVoiceMessages = false;
    h.run(1);
    EXPECT_EQ(heard("voice_great"), 0);
}

}  // namespace

namespace {
// A run with --lang pl speaks the Polish recordings of the game's own voice requests.
TEST(VoiceForRunLanguage, APolishRunSpeaksPolishAchievementVoices) {
    // The language is part of the harness configuration, so the fixture cannot be used and its
    // warm-up is repeated by hand.
    SceneHarness h(SceneHarness::Config{":memory:", 7, "pl"});
    h.run(1.5);
    h.engine().audio().clearPlayed();
    h.game().showAchievementInfo("x", 2);  // the games-played milestone
    h.run(1.1);
    std::vector<std::string> clips;
    for (const auto& p : h.engine().audio().played()) clips.push_back(p.clip);
    EXPECT_EQ(clips, std::vector<std::string>{"pl_voice_gamesplayed"});
}
}  // namespace

namespace {
// The run's language speaks, the player's own choice stays in the store.
TEST(VoiceForRunLanguage, APolishRunKeepsThePlayersStoredLanguage) {
    namespace fs = std::filesystem;
    TempFolder temp;
    const std::string folder = temp.str();
    // Stores the player's choice through a temporary that is gone before the first harness opens
    // the folder.
    engine::PlayerPrefs(folder).setString("currentLangCode", "de");
    {
        SceneHarness h(SceneHarness::Config{folder, 7, "pl"});
        EXPECT_EQ(Settings::currentLangCode, "pl");
        // Saving while the run's language is in force is the critical moment: writing the current
        // code as it stands would replace the player's "de" with "pl".
        Settings::saveSettings();
    }
    EXPECT_EQ(engine::PlayerPrefs(folder).getString("currentLangCode"), "de");
    {
        SceneHarness h(SceneHarness::Config{folder, 7, ""});
        // The next run, started without a language of its own, gets the player's choice back. The
        // voice below then has no prefix, since only Polish takes the prefixed recordings.
        EXPECT_EQ(Settings::currentLangCode, "de");
        h.run(1.5);
        h.engine().audio().clearPlayed();
        h.game().playAudio("voice", "voice_perfect", 1.0f);
        ASSERT_EQ(h.engine().audio().played().size(), 1u);
        EXPECT_EQ(h.engine().audio().played()[0].clip, "voice_perfect");
    }
}
}  // namespace
