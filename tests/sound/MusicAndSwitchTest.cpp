/*
 * Checks what the game scene does to its looping sounds when the player flips the master sound
 * switch or the music switch, picks a wheel with a theme sound, or starts from a stored "off".
 * Tests act through the controller, advance the harness clock so fades can finish, then read the
 * audio sources, the listener and the engine's record of played clips. The two switches work at
 * different places: the master switch pauses the listener, while the music switch fades the main
 * track and stops the seasonal loops. Settings are static and shared with the scene, so a stored
 * value has to be written before the harness is built.
 */
#include "SoundFixture.h"

#include "engine/PlayerPrefs.h"
#include "engine/UI.h"
#include "harness/TempFolder.h"
#include "ui/StageMenuController.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace {
using MusicAndSwitch = SoundScene;
namespace fs = std::filesystem;

// Dereferences the controller's pointer unchecked, so it may be called only once the scene has set
// up its background music.
engine::AudioSource& music(GameControllerScript& g) { return *g.backgroundMusic; }

// The switch acts on the listener and not on the sources, which is why the music still counts as
// playing, at its old volume, while nothing can be heard. Switching back on therefore has nothing
// to restart.
TEST_F(MusicAndSwitch, AllSoundsOffPausesTheListenerAtZeroAndOnResumesIt) {
    auto& listener = h.engine().audio();
    // The call under test is a toggle, so the first one means "off" only if the switch starts on.
    ASSERT_TRUE(Settings::playSoundsMusic);
    ASSERT_TRUE(music(g).isPlaying());
    const float musicVolume = music(g).volume();

    g.allSoundsMusicOnOff();
    EXPECT_FALSE(Settings::playSoundsMusic);
    EXPECT_FALSE(m.PlaySoundsAndMusic());
    EXPECT_TRUE(listener.paused());
    EXPECT_FLOAT_EQ(listener.volume(), 0.0f);
    // The sources keep their state under the paused listener.
    h.run(0.5);
    EXPECT_TRUE(music(g).isPlaying());
    EXPECT_FLOAT_EQ(music(g).volume(), musicVolume);

    g.allSoundsMusicOnOff();
    EXPECT_TRUE(Settings::playSoundsMusic);
    EXPECT_TRUE(m.PlaySoundsAndMusic());
    EXPECT_FALSE(listener.paused());
    EXPECT_FLOAT_EQ(listener.volume(), 1.0f);
    EXPECT_TRUE(music(g).isPlaying());
}

// Builds its own harness instead of using the fixture, because the stored value must exist before
// the scene reads its settings, and because the scene has to be destroyed halfway through the
// test.
TEST(StoredSoundSwitch, AStoredOffSilencesTheListenerFromTheStartAndTheHookDiesWithTheScene) {
    TempFolder temp;
    const std::string pattern = temp.str();
    {
        // The inner block ends this store's life before the harness opens the same folder.
        engine::PlayerPrefs prefs(pattern);
        prefs.setBool("playSoundsMusic", false);
    }
    {
        // Held by pointer so that reset() below can destroy the scene while the test goes on to
        // look at the static settings.
        auto h = std::make_unique<SceneHarness>(SceneHarness::Config{pattern});
        EXPECT_FALSE(Settings::playSoundsMusic);
        EXPECT_TRUE(h->engine().audio().paused());
        EXPECT_FLOAT_EQ(h->engine().audio().volume(), 0.0f);
        EXPECT_FALSE(h->game().audioManager->PlaySoundsAndMusic());
        EXPECT_TRUE(static_cast<bool>(Settings::applySoundSwitch));
        h.reset();
        // The static store must not keep calling into the scene that is gone.
        EXPECT_FALSE(static_cast<bool>(Settings::applySoundSwitch));
    }
}

// One seasonal overlay and the clip that should start when music comes back on. With no overlay
// name, overlayShown has no effect on the scene and only feeds the printed and generated names.
struct OverlayCase {
    std::string overlay;  // "Halloween", "Christmas" or "" for none
    bool overlayShown;
    std::string expectedClip;
    friend void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.overlay << (c.overlayShown ? " shown" : " hidden"); }
};

struct MusicBackOn : SoundScene, ::testing::WithParamInterface<OverlayCase> {};

// Switches music off and on again with an overlay present, hidden or absent. A shown overlay makes
// its own theme start and keeps the main track at volume 0; a hidden one counts the same as none.
TEST_P(MusicBackOn, StartsTheShownThemesSoundInsteadOfTheMainMusic) {
    const OverlayCase& c = GetParam();
    if (!c.overlay.empty()) {
        // "Halloween" gives an object called "HalloweenOverlay", which is then hung on the
        // controller's matching field, since that is where the controller looks for the overlay.
        // The row without a name leaves both fields as the scene set them.
        auto& overlay = h.scene().create(c.overlay + "Overlay");
        overlay.setActive(c.overlayShown);
        (c.overlay == "Halloween" ? g.prefabHalloweenBatAnim : g.prefabChristmasSnowAnim) = &overlay;
    }
    ASSERT_TRUE(Settings::playBackgroundMusic);
    g.backgroundMusicOnOff();
    EXPECT_FALSE(Settings::playBackgroundMusic);
    // Long enough for the fade-out to end, as the next check wants exactly zero.
    h.run(1.1);
    EXPECT_FLOAT_EQ(music(g).volume(), 0.0f);
    EXPECT_TRUE(music(g).isPlaying()) << "switched off, the music keeps playing silently";

    // Forgets what was played up to here, so the list below holds just what switching on started.
    h.engine().audio().clearPlayed();
    g.backgroundMusicOnOff();
    EXPECT_TRUE(Settings::playBackgroundMusic);
    // Comparing the whole list also rules out a second clip, such as the main music starting
    // beside the theme. In the rows without a shown overlay the main track is recorded as started
    // anew, although its source was already running silently.
    EXPECT_EQ(clipsHeard(), std::vector<std::string>{c.expectedClip});
    h.run(1.1);
    // Derived from the expected clip and not from the overlay's name: a hidden Halloween overlay
    // expects "music_main", so theme is false and the volume must return to 1.
    const bool theme = c.expectedClip != "music_main";
    EXPECT_FLOAT_EQ(music(g).volume(), theme ? 0.0f : 1.0f);
    if (theme) {
        EXPECT_TRUE((c.overlay == "Halloween" ? m.backgroundSoundHalloween : m.backgroundSoundChristmas)->isPlaying());
    }
}

INSTANTIATE_TEST_SUITE_P(Overlays, MusicBackOn,
                         ::testing::Values(OverlayCase{"Halloween", true, "background_halloween"},
                                           OverlayCase{"Christmas", true, "background_christmas"},
                                           OverlayCase{"Halloween", false, "music_main"}, OverlayCase{"Christmas", false, "music_main"},
                                           OverlayCase{"", false, "music_main"}),
                         [](const auto& info) {
                             // Test names may not be empty, so the row without an overlay becomes
                             // "NoOverlayHidden".
                             return (info.param.overlay.empty() ? std::string("NoOverlay") : info.param.overlay) +
                                    (info.param.overlayShown ? "Shown" : "Hidden");
                         });

// All three loops run at once here, because the direct Start calls do not stop the others. The
// music switch then ends the two seasonal ones and leaves the summer loop running.
TEST_F(MusicAndSwitch, MusicOffStopsTheSeasonalSoundsButNotTheSummerOne) {
    onWheel("Summertime");
    g.PlayBackgroundSound();
    g.StartHalloweenSound();
    g.StartChristmasSound();
    g.backgroundMusicOnOff();
    EXPECT_FALSE(m.backgroundSoundHalloween->isPlaying());
    EXPECT_FALSE(m.backgroundSoundChristmas->isPlaying());
    EXPECT_TRUE(m.backgroundSound->isPlaying());
}

// A wheel and the state PlayBackgroundSound should leave behind. An empty playing field means the
// wheel has no theme sound, in which case the loops already running are left as they are.
struct ThemeCase {
    std::string wheel;
    std::string playing;  // the one theme sound expected afterwards, "" for none
    bool fadesMainMusic;
    friend void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.wheel; }
};

struct ThemeBackground : SoundScene, ::testing::WithParamInterface<ThemeCase> {};

// Starts the loops that do not belong to the wheel, then asks for the wheel's own sound twice. For
// "Halloween" the summer and Christmas loops run first, and afterwards only the Halloween loop may
// be playing.
TEST_P(ThemeBackground, PlaysTheWheelsSoundAloneAndNeverRestartsIt) {
    const ThemeCase& c = GetParam();
    // Every other theme sound is on before.
    if (c.playing != "background_summertime") {
        onWheel("Summertime");
        g.PlayBackgroundSound();
    }
    // For "Circle" no condition excludes a sound, so all three loops are running before the call
    // under test.
    if (c.playing != "background_halloween") g.StartHalloweenSound();
    if (c.playing != "background_christmas") g.StartChristmasSound();
    h.run(1.0);
    // The seasonal starts above fade the main music, so it is put back to full to make a new fade
    // visible. This has to come after the one-second run, or a fade still in progress could
    // overwrite the value.
    music(g).setVolume(1.0f);
    h.engine().audio().clearPlayed();

    onWheel(c.wheel);
    g.PlayBackgroundSound();
    h.run(0.6);
    // The second call comes while the loop is playing; a restart would show up as a second entry
    // in the list.
    g.PlayBackgroundSound();
    const std::vector<std::string> once = c.playing.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.playing};
    EXPECT_EQ(clipsHeard(), once) << "a sound already playing is left alone";
    // The expected value is true for each loop if the wheel has no theme, otherwise just for the
    // loop whose clip has the expected name. "Circle" thus demands that all three go on playing.
    for (auto* s : {m.backgroundSound, m.backgroundSoundHalloween, m.backgroundSoundChristmas})
        EXPECT_EQ(s->isPlaying(), c.playing.empty() || s->clip->name == c.playing) << s->clip->name;
    EXPECT_FLOAT_EQ(music(g).volume(), c.fadesMainMusic ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Wheels, ThemeBackground,
                         ::testing::Values(ThemeCase{"Summertime", "background_summertime", false},
                                           ThemeCase{"Halloween", "background_halloween", true},
                                           ThemeCase{"Christmas", "background_christmas", true}, ThemeCase{"Circle", "", false}),
                         [](const auto& info) { return info.param.wheel; });

// Unlike PlayBackgroundSound, a direct start does not silence the other loops, but it does fade
// the main music, and a repeated start is ignored while the loop plays.
TEST_F(MusicAndSwitch, StartingASeasonalSoundDirectlyFadesTheMusicAndLeavesTheSummerSound) {
    onWheel("Summertime");
    g.PlayBackgroundSound();
    g.StartChristmasSound();
    g.StartChristmasSound();
    h.run(0.6);
    EXPECT_EQ(heard("background_christmas"), 1);
    EXPECT_TRUE(m.backgroundSound->isPlaying());
    EXPECT_FLOAT_EQ(music(g).volume(), 0.0f);
    g.StopChristmasSound();
    EXPECT_FALSE(m.backgroundSoundChristmas->isPlaying());
    g.StartHalloweenSound();
    // One call ends whichever theme loops are on, here the summer and Halloween ones together;
    // Christmas was stopped by its own call above.
    g.StopBackgroundSound();
    for (auto* s : {m.backgroundSound, m.backgroundSoundHalloween, m.backgroundSoundChristmas}) EXPECT_FALSE(s->isPlaying());
}

// With a fade of 0.5 s, the check at 0.25 s falls midway and finds the track still audible. The
// next, at 0.6 s, is past the end, where the source is stopped as well as silent.
TEST_F(MusicAndSwitch, MusicPauseFadesThenStopsAndUnPauseFadesBackIn) {
    g.MusicPause(0.5f);
    h.run(0.25);
    EXPECT_TRUE(music(g).isPlaying());
    EXPECT_GT(music(g).volume(), 0.0f);
    h.run(0.35);
    EXPECT_FALSE(music(g).isPlaying());
    EXPECT_FLOAT_EQ(music(g).volume(), 0.0f);

    // Restores the volume only. Volume and playing state are separate, so the track ends at full
    // volume and still stopped.
    g.MusicUnPause(0.5f);
    h.run(0.6);
    EXPECT_FLOAT_EQ(music(g).volume(), 1.0f);
    EXPECT_FALSE(music(g).isPlaying()) << "unpausing does not start a stopped track";
}

TEST_F(MusicAndSwitch, TheMusicIconFollowsTheSoundSwitchAndRefreshesTheSettingsPanel) {
    // The home screen's sounds switch carries the icon.
    engine::GameObject* icon = h.scene().findWithTag("MusicImage");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->getComponent<engine::Image>(), nullptr);
    auto& image = *icon->getComponent<engine::Image>();
    // Wraps the harness's own screens through the inherited constructor, so other calls are passed
    // on. The overridden refresh is counted and not forwarded.
    struct PanelSpy : ForwardingScreens {
        using ForwardingScreens::ForwardingScreens;
        int refreshes = 0;
        void refreshSettings() override { ++refreshes; }
    } spy{h.screens()};
    int& panelRefreshes = spy.refreshes;
    g.setScreens(&spy);

    g.setMusicImage();
    ASSERT_NE(image.sprite, nullptr);
    EXPECT_EQ(image.sprite->path, "Sprites/music_on");
    g.allSoundsMusicOnOff();
    g.setMusicImage();
    ASSERT_NE(image.sprite, nullptr);
    EXPECT_EQ(image.sprite->path, "Sprites/music_off");
    // The total is exact: two setMusicImage calls and the switch between them must add up to two
    // refreshes.
    EXPECT_EQ(panelRefreshes, 2);
}

// Tries both ways in, the plain call and the routine, and steps the scene so the routine gets a
// chance to run. The log is compared too, so a message would fail the test just as a sound would.
TEST_F(MusicAndSwitch, VibrationRequestsDoNothing) {
    const size_t logged = h.logLines.size();
    g.startVibrateDevice(500);
    g.startRoutine(g.vibrateDevice(500));
    h.step(2);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(h.logLines.size(), logged);
}

// Music switched off in an earlier run: no seasonal loop on any screen or date.
struct MusicOffCase {
    std::string name, date;
    std::function<void(SceneHarness&)> path;  // what the player does after the start
    friend void PrintTo(const MusicOffCase& c, std::ostream* os) { *os << c.name; }
};

// Has no SoundScene base, because the stored switch and the date must be in place before the scene
// is built.
struct MusicStoredOff : ::testing::TestWithParam<MusicOffCase> {};

TEST_P(MusicStoredOff, NoSeasonalLoopIsHeard) {
    const MusicOffCase& c = GetParam();
    TempFolder prefsDir;
    // The temporary store is gone by the end of this statement, before the harness opens the
    // folder.
    engine::PlayerPrefs(prefsDir.str()).setBool("playBackgroundMusic", false);
    SceneHarness h(SceneHarness::Config{prefsDir.str(), 7, "en", c.date});
    ASSERT_FALSE(Settings::playBackgroundMusic);
    c.path(h);
    h.run(1.5);
    AudioManager& m = *h.game().audioManager;
    EXPECT_FALSE(m.backgroundSoundHalloween->isPlaying());
    EXPECT_FALSE(m.backgroundSoundChristmas->isPlaying());
    // A loop that started and was stopped again would pass the two checks above, so the record is
    // searched as well. It is not cleared first, which brings the start-up under the test.
    for (const auto& p : h.engine().audio().played())
        EXPECT_TRUE(p.clip != "background_halloween" && p.clip != "background_christmas") << p.clip;
}

// The October and December rows let the date suggest a season. The two March rows ask for one
// through a stage menu or a free-play wheel, so the stored switch has to hold on both routes.
INSTANTIATE_TEST_SUITE_P(ScreensAndDates, MusicStoredOff,
                         ::testing::Values(MusicOffCase{"HalloweenDate", "2025-10-31", [](SceneHarness&) {}},
                                           MusicOffCase{"ChristmasDate", "2025-12-24", [](SceneHarness&) {}},
                                           MusicOffCase{"ChristmasDateFreePlay", "2025-12-24",
                                                        [](SceneHarness& h) { h.game().restartInFreeplayMode(); }},
                                           MusicOffCase{"HalloweenStage", "2025-03-12",
                                                        [](SceneHarness& h) {
                                                            h.game().showStageMenu(GameMode::STAGEMENU_HALLOWEEN);
                                                            h.run(0.8);
                                                            h.game().StageMenuSelector->getComponent<StageMenuController>()->playStage(3);
                                                        }},
                                           MusicOffCase{"ChristmasFreePlay", "2025-03-12",
                                                        [](SceneHarness& h) {
                                                            Settings::freePlayWheelName = "Christmas";
                                                            Settings::freePlayWheelTheme = "Christmas";
                                                            h.game().restartInFreeplayMode();
                                                        }}),
                         [](const auto& info) { return info.param.name; });
}  // namespace
