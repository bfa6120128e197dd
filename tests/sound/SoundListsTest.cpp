/*
 * Checks which recording a sound request ends up playing, and on which audio source. A request
 * names a type and a sound; a few sounds have a source of their own and ignore the type and volume
 * asked for, while the rest are looked up in the manager's game or voice list and mixed on the
 * manager's source. The tests read the engine's record of played clips after each request. The
 * last part builds the audio objects from a folder with few files, to show how a missing recording
 * turns into silence instead of a failure.
 */
#include "SoundFixture.h"

#include "game/scene/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "harness/TempFolder.h"

#include <filesystem>
#include <set>

namespace {
using SoundLists = SoundScene;
namespace fs = std::filesystem;

// The wheel matters because one requested name can lead to different clips: "level_up" plays
// level_up on Circle but level_up_summertime on Summertime.
struct DedicatedCase {
    std::string wheel, soundName, clip;
    friend void PrintTo(const DedicatedCase& c, std::ostream* os) { *os << c.soundName << " on " << c.wheel; }
};

struct Dedicated : SoundScene, ::testing::WithParamInterface<DedicatedCase> {};

// Each sound is asked for at volume 0.2 and must still be recorded at 1.0, which shows that the
// request's volume is not used for these sources.
TEST_P(Dedicated, PlaysOnItsOwnSourceAtItsOwnVolumeWhateverTheType) {
    onWheel(GetParam().wheel);
    for (const char* type : {"ball", "game", "voice", "other"}) g.playAudio(type, GetParam().soundName, 0.2f);
    // Four requests, four plays: even the type "other" gets through, since these sounds are picked
    // by name before the type counts.
    ASSERT_EQ(played().size(), 4u);
    for (const auto& p : played()) {
        EXPECT_EQ(p.clip, GetParam().clip);
        EXPECT_EQ(p.source, GetParam().clip);  // its own object, not the manager's mixing source
        EXPECT_FALSE(p.oneShot);
        EXPECT_FLOAT_EQ(p.volume, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, Dedicated,
    ::testing::Values(DedicatedCase{"Circle", "ball_spawn", "ball_spawn"}, DedicatedCase{"Circle", "ball_dropped", "ball_dropped"},
                      DedicatedCase{"Summertime", "ball_scored", "ball_scored"}, DedicatedCase{"Circle", "game_over", "game_over"},
                      DedicatedCase{"Circle", "level_up", "level_up"}, DedicatedCase{"Planets", "level_up", "level_up"},
                      DedicatedCase{"Summertime", "level_up", "level_up_summertime"},
                      DedicatedCase{"Backschool", "level_up", "level_up_backschool"}),
    [](const auto& info) { return info.param.wheel + "_" + info.param.soundName; });

// Draws 60 times per wheel so that each of the three recordings turns up. If the draws are even
// and independent, the chance of missing one is below one in ten billion, so a failure points to
// the selection and not to bad luck.
TEST_F(SoundLists, SeasonalLevelUpsDrawAmongTheirThreeRecordings) {
    for (const std::string wheel : {"Halloween", "Christmas"}) {
        h.engine().audio().clearPlayed();
        onWheel(wheel);
        for (int i = 0; i < 60; ++i) g.playAudio("game", "level_up", 1.0f);
        const std::vector<std::string> heardClips = clipsHeard();
        // The set drops repeats and order. Comparing for equality then catches a recording that
        // never comes as well as one that does not belong to the wheel.
        const std::set<std::string> clips(heardClips.begin(), heardClips.end());
        std::string lower = wheel == "Halloween" ? "halloween" : "christmas";
        EXPECT_EQ(clips, (std::set<std::string>{"level_up_" + lower + "_1", "level_up_" + lower + "_2", "level_up_" + lower + "_3"}));
    }
}

// The counterpart of the dedicated sources: these plays are one-shots that share a source, so each
// must carry its own volume. "ball_scored_water" is an ordinary list sound, although "ball_scored"
// has its own source.
TEST_F(SoundLists, ListSoundsMixOnTheManagersSourceAtTheAskedVolume) {
    g.playAudio("game", "buy_sound", 0.4f);
    g.playAudio("ball", "ball_scored_water", 0.7f);
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[0].source, "AudioManager");
    EXPECT_TRUE(played()[0].oneShot);
    EXPECT_FLOAT_EQ(played()[0].volume, 0.4f);
    EXPECT_EQ(played()[1].clip, "ball_scored_water");
    EXPECT_FLOAT_EQ(played()[1].volume, 0.7f);
}

struct Unknown {
    std::string type, name;
    friend void PrintTo(const Unknown& c, std::ostream* os) { *os << c.type << " \"" << c.name << '"'; }
};

struct UnknownSound : SoundScene, ::testing::WithParamInterface<Unknown> {};

// An unknown request is dropped without a log line. Callers get no sign of a misspelt name, so
// this silence is a rule to keep in mind when adding sounds.
TEST_P(UnknownSound, PlaysNothingAndReportsNothing) {
    const size_t logged = h.logLines.size();
    g.playAudio(GetParam().type, GetParam().name, 1.0f);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(h.logLines.size(), logged);
}

// The type alone would repeat among the test names, so the row index goes in front, as in "0_game"
// and "2_game".
INSTANTIATE_TEST_SUITE_P(Requests, UnknownSound,
                         ::testing::Values(Unknown{"game", "no_such_sound"}, Unknown{"voice", "no_such_voice"},
                                           Unknown{"game", "voice_perfect"},  // a voice is not a game sound
                                           Unknown{"voice", "buy_sound"},     // nor the other way round
                                           Unknown{"music", "buy_sound"},     // an unknown type plays nothing
                                           Unknown{"game", "Buy_Sound"},      // names match exactly
                                           Unknown{"game", ""}),
                         [](const auto& info) { return std::to_string(info.index) + "_" + info.param.type; });

TEST_F(SoundLists, TheSceneHasEverySoundItAsksForFromTheGeneratedFiles) {
    std::set<std::string> games, voices;
    for (auto* o : m.gameSounds) games.insert(o->name());
    for (auto* o : m.voicesSounds) voices.insert(o->name());
    for (const auto& n : gameSoundNames()) EXPECT_TRUE(games.count(n)) << n;
    // Each voice needs two objects, the plain one and one with the "pl_" prefix, because the
    // Polish request looks for the prefixed name and does not fall back.
    for (const auto& n : voiceSoundNames()) {
        EXPECT_TRUE(voices.count(n)) << n;
        EXPECT_TRUE(voices.count("pl_" + n)) << n;
    }
    for (auto* s :
         {m.ballSpawnSound, m.ballDroppedSound, m.ballScoredSound, m.levelUpSound, m.levelUpSummertimeSound, m.levelUpBackschoolSound,
          m.levelUpHalloweenSound1, m.levelUpHalloweenSound2, m.levelUpHalloweenSound3, m.levelUpChristmasSound1, m.levelUpChristmasSound2,
          m.levelUpChristmasSound3, m.backgroundSound, m.backgroundSoundHalloween, m.backgroundSoundChristmas, m.gameOverSound}) {
        // Must stop the test on a null pointer, as the next line reads through it.
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->clip, nullptr) << s->gameObject().name();
    }
    // The seasonal background has to loop, whereas a level-up must end by itself.
    EXPECT_TRUE(m.backgroundSoundHalloween->isLooping());
    EXPECT_FALSE(m.levelUpSound->isLooping());
    EXPECT_EQ(m.gameController, &g.gameObject());
}

// A build whose sound folder lacks some files: those names are left out and play nothing.
TEST(SoundSceneBuild, AMissingFileLeavesItsNameOutAndIsLoggedOnce) {
    // Settings are static and outlive each test, so they are reset here and again at the end to
    // keep the Polish language set below from leaking into other tests.
    Settings::reset();
    std::vector<std::string> logged;
    engine::Log::setQuiet(true);
    // The sink writes into a local vector by reference, so the log must be reset before that
    // vector goes out of scope.
    engine::Log::setSink([&](std::string_view l) { logged.emplace_back(l); });
    TempFolder temp;
    const fs::path& folder = temp.path();
    fs::create_directories(folder / "Sounds");
    const fs::path built = engine::Resources::defaultAssetsFolder();
    // One file of each kind: a voice, a list sound and a sound with its own source. Every other
    // name the scene asks for is missing.
    for (const char* keep : {"voice_perfect", "buy_sound", "level_up"})
        fs::copy_file(built / "Sounds" / (std::string(keep) + ".wav"), folder / "Sounds" / (std::string(keep) + ".wav"));
    {
        // The block destroys the engine while the log sink and the folder still exist.
        engine::Engine e;
        e.resources().setFolder(folder.string());
        AudioManager* manager = nullptr;
        GameControllerScript* controller = nullptr;
        // The builder runs when the scene is loaded, not here. Both pointers stay null until then,
        // and the resource folder must already have been set.
        e.registerScene("sounds", [&](engine::Scene& s) {
            controller = &s.create("GameController").addComponent<GameControllerScript>();
            manager = &buildAudio(s, *controller);
        });
        e.loadScene("sounds");
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->voicesSounds.size(), 1u);
        EXPECT_EQ(manager->voicesSounds[0]->name(), "voice_perfect");
        // Just buy_sound is listed; level_up is present too, but belongs to its own source.
        ASSERT_EQ(manager->gameSounds.size(), 1u);
        // A missing file has two outcomes. A list sound gets no object at all, while a dedicated
        // source exists without a clip, so code using one has to expect a null clip.
        EXPECT_EQ(manager->ballSpawnSound->clip, nullptr);
        EXPECT_NE(manager->levelUpSound->clip, nullptr);
        EXPECT_EQ(std::count(logged.begin(), logged.end(), "Sound file missing: pl_voice_perfect"), 1);

        // Puts the last voice ten seconds before zero, so the gap between voices cannot be what
        // silences the request below.
        controller->lastPlayedVoiceTime = -10;
        Settings::currentLangCode = "pl";
        Settings::playVoiceMessages = true;
        // The plain recording is there but the Polish one is not, so nothing may play.
        controller->playAudio("voice", "voice_perfect", 1.0f);
        controller->playAudio("ball", "ball_spawn", 1.0f);
        EXPECT_TRUE(e.audio().played().empty());
        e.scene().beginLoad("");
    }
    engine::Log::reset();
    Settings::reset();
}

}  // namespace
