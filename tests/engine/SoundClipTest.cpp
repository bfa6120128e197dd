// Sounds by name: NAME.wav on the desktop, NAME.ogg in the browser build, each with its
// length read from the file (the game times voices and music by it).
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty Sounds folder to fill. The process id in its name keeps test processes
// running at the same time out of each other's files.
class SoundClips : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vantro-clips-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Sounds");
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes a mono sine tone of the given length with the sox program. It returns false when sox
    // is absent or cannot write the format; callers then skip the test instead of failing it.
    bool make(const std::string& file, double seconds) {
        const std::string cmd = "sox -n -r 22050 -c 1 '" + (dir / "Sounds" / file).string() + "' synth " +
                                std::to_string(seconds) + " sine 440 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    }
    fs::path dir;
};

TEST_F(SoundClips, AnOggClipIsFoundWithItsLength) {
    if (!make("tone.ogg", 1.5)) GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
    engine::Resources r(dir.string());
    const engine::AudioClip* clip = r.loadClip("tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length, 1.5f, 0.01f);
    EXPECT_EQ(fs::path(clip->file).extension(), ".ogg");
}

// The two files differ in length, so 0.25 s shows that the length was read from the chosen file
// too, not from the other one.
TEST_F(SoundClips, TheWavIsTakenWhenBothAreThere) {
    if (!make("tone.ogg", 1.5) || !make("tone.wav", 0.25)) GTEST_SKIP() << "sox cannot write the clips here";
    engine::Resources r(dir.string());
    const engine::AudioClip* clip = r.loadClip("tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(fs::path(clip->file).extension(), ".wav");
    EXPECT_NEAR(clip->length, 0.25f, 0.01f);
}

TEST_F(SoundClips, AFileThatIsNotOggHasNoLength) {
    std::FILE* f = std::fopen((dir / "Sounds" / "broken.ogg").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The text opens with the four bytes that begin every Ogg page, so looking at those alone
    // would accept it. The clip is still returned, with length 0.
    std::fputs("OggS but nothing after it that a decoder could read, and long enough to look", f);
    std::fclose(f);
    engine::Resources r(dir.string());
    const engine::AudioClip* clip = r.loadClip("broken");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->length, 0.0f);
}

}  // namespace
