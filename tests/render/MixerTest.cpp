// The mixer on the dummy driver: sources play, cut, mix one-shots and stop.
#include "engine/Engine.h"
#include "harness/TempFolder.h"
#include "render/MixerDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {
struct Mixer : ::testing::Test {
    engine::Engine e;
    render::MixerDevice mixer;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* effects = nullptr;
    void SetUp() override {
        std::string error;
        // The device is opened before the engine is given it, and a failure ends the set-up here
        // with the mixer's own message.
        ASSERT_TRUE(mixer.open(error)) << error;
        e.audio().setDevice(&mixer);
        music = &e.scene().create("Music").addComponent<engine::AudioSource>();
        music->clip = e.resources().loadClip("music_main");
        // Looping keeps the music's channel busy for a whole test, so the channel counts do not
        // depend on how long the clip is.
        music->loop = true;
        effects = &e.scene().create("Effects").addComponent<engine::AudioSource>();
        effects->clip = e.resources().loadClip("ball_scored");
        ASSERT_NE(music->clip, nullptr);
        ASSERT_NE(effects->clip, nullptr);
    }
    // The mixer is declared after the engine and so is destroyed before it; detaching it here
    // keeps the engine from holding a pointer to a mixer that is gone.
    void TearDown() override { e.audio().setDevice(nullptr); }
};
}  // namespace

TEST_F(Mixer, OpensWithTheDummyDriver) {
    EXPECT_TRUE(mixer.isOpen());
    EXPECT_EQ(mixer.driver(), "dummy");
}

TEST_F(Mixer, PlaysAndStopsSources) {
    music->play();
    EXPECT_TRUE(mixer.isPlaying(*music));
    EXPECT_EQ(mixer.channelsPlaying(), 1);
    music->stop();
    EXPECT_FALSE(mixer.isPlaying(*music));
    EXPECT_EQ(mixer.channelsPlaying(), 0);
}

TEST_F(Mixer, PlayingAgainCutsThePreviousPlayAndOneShotsMix) {
    music->play();
    music->play();
    EXPECT_EQ(mixer.channelsPlaying(), 1) << "a restart replaces the sound";
    effects->playOneShot(effects->clip);
    effects->playOneShot(e.resources().loadClip("game_tap"), 0.5f);
    // One channel for the restarted music and one for each of the two one-shots.
    EXPECT_EQ(mixer.channelsPlaying(), 3);
    EXPECT_FALSE(mixer.isPlaying(*effects)) << "one-shots are not the source's own play";
    // Although isPlaying() does not report the one-shots, stopping their source ends both: three
    // channels become one, the music's.
    effects->stop();
    EXPECT_EQ(mixer.channelsPlaying(), 1);
    EXPECT_TRUE(mixer.isPlaying(*music));
}

TEST_F(Mixer, AShortClipEndsByItself) {
    effects->play();
    EXPECT_TRUE(mixer.isPlaying(*effects));
    // Playback runs in real time, so the test has to sleep through the clip. The length is in
    // seconds and the delay in milliseconds, with 300 ms to spare: a clip of 0.5 s waits 800 ms.
    SDL_Delay(static_cast<Uint32>(effects->clip->length * 1000) + 300);
    EXPECT_FALSE(mixer.isPlaying(*effects));
}

TEST_F(Mixer, APausedListenerHoldsSourcesAndDropsOneShots) {
    e.audio().setPaused(true);
    music->play();
    effects->playOneShot(effects->clip);
    EXPECT_TRUE(mixer.isPlaying(*music)) << "waits for the resume";
    // The one channel is the held music. The one-shot took none, so it cannot sound late when the
    // listener resumes.
    EXPECT_EQ(mixer.channelsPlaying(), 1);
    e.audio().setPaused(false);
    EXPECT_TRUE(mixer.isPlaying(*music));
}

TEST_F(Mixer, ADestroyedSourceFallsSilent) {
    music->play();
    e.scene().destroy(music->gameObject());
    // The silence is checked only after a frame has run, giving the engine the chance to complete
    // the destruction.
    e.frame(1.0 / 60);
    EXPECT_EQ(mixer.channelsPlaying(), 0);
}

// A window game on a machine whose sound library finds no device: ALSA is made to fail the
// same way everywhere by an empty configuration. The player reads one line, not ALSA's dozen.
TEST(NoSoundDevice, TheGameSaysSoOnceAndPlaysOn) {
    TempFolder temp;
    // Opening and closing the stream at once leaves an empty file behind.
    std::ofstream(temp.file("empty-asound.conf")).close();
    const std::string log = temp.file("game.log");
    // The offscreen driver lets the window game run without a display, ALSA is named so that SDL
    // does not choose another output, and --frames 20 makes the game end by itself. Standard error
    // goes to the log read below.
    const std::string cmd = "DISPLAY=:0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH='" +
                            temp.file("empty-asound.conf") + "' '" + VANTRO_WHEEL_EXE + "' --prefs :memory: --frames 20 2>'" + log + "'";
    // A zero status shows that the game ran to its end: a missing sound device is not an error
    // that stops it.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
    const auto first = text.find("No sound device, playing silently");
    // Must stop the test when nothing is found: npos + 1 wraps round to 0, and the next search
    // would start from the beginning.
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("No sound device", first + 1), std::string::npos) << "said once";
    EXPECT_EQ(text.find("No sound:"), std::string::npos) << "the dummy output takes over\n" << text;
}
