// Every resource the game can ask for by path or name exists after the build, is a real
// picture or recording, and has a sensible size. The paths are built here the way the game
// builds them, not taken from the generator's own list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "AssetManifest.h"
#include "AssetReaders.h"

namespace {

// The image count expected below has 17 wheels written into it, so a new wheel changes that number
// too.
const std::vector<std::string> WHEELS = {"Vantro",     "Circle",   "Triangle",   "Gear",      "Square",   "Hearts",
                                         "Leaves",     "Lollipop", "Pizza",      "Birthday",  "Animals",  "Planets",
                                         "Summertime", "Boyslife", "Backschool", "Halloween", "Christmas"};
// The wheels that bring a background of their own: all but the first five in WHEELS.
const std::vector<std::string> THEMED_BACKGROUNDS = {"Hearts",  "Leaves",     "Lollipop", "Pizza",      "Birthday",  "Animals",
                                                     "Planets", "Summertime", "Boyslife", "Backschool", "Halloween", "Christmas"};
// English names. The Polish recording of each is found by putting "pl_" in front.
const std::vector<std::string> VOICES = {"voice_highscore", "voice_gamesplayed", "voice_fantastic", "voice_awesome",
                                         "voice_greatjob",  "voice_incredible",  "voice_cute",      "voice_sweet",
                                         "voice_great",     "voice_jipijaj",     "voice_nogems",    "voice_tryagain",
                                         "voice_dontworry", "voice_youwin",      "voice_marvelous", "voice_perfect"};
// One-shot sounds, held below to less than four seconds; the LOOPS must last at least eight.
const std::vector<std::string> EFFECTS = {"ball_spawn", "ball_dropped", "ball_scored", "level_up", "game_over", "ball_scored_water",
                                          "ball_scored_backschool", "unlock_explosion", "buy_sound", "menu_open", "menu_close",
                                          "levelmenu_open", "modal_sound", "menuitem_selected", "swipe", "game_tap", "badluck", "stars_1",
                                          "stars_2", "stars_3",
                                          // The wheel-specific level-up sources.
                                          "level_up_summertime", "level_up_backschool", "level_up_halloween_1", "level_up_halloween_2",
                                          "level_up_halloween_3", "level_up_christmas_1", "level_up_christmas_2", "level_up_christmas_3"};
const std::vector<std::string> LOOPS = {"music_main", "background_summertime", "background_halloween", "background_christmas"};

// Builds extensionless paths as the game asks for them; assetgen::imageFile turns each into a file
// name. Two tests share the list: one opens every picture, the other looks each up in the
// manifest.
std::vector<std::string> imagePaths() {
    std::vector<std::string> out;
    for (const auto& w : WHEELS) {
        // Each wheel comes in versions of two to five colours, and each version needs a wheel
        // picture and a colours picture: 4 x 2 = 8 per wheel.
        for (int n = 2; n <= 5; ++n) {
            out.push_back("PlayerThemes/Wheels/" + std::to_string(n) + " colors/" + w + "/Wheel");
            out.push_back("PlayerThemes/Colors/" + w + "/" + std::to_string(n));
        }
        out.push_back("PlayerThemes/PlayButtons/" + w);
        for (const char* suffix : {"/RedDot", "/GreenDot", "/YellowDot", "/BlueDot", "/WhiteDot"})
            out.push_back("PlayerThemes/Dots/" + w + suffix);
    }
    // Every numbered background has a small icon beside it, so 18 numbers give 36 pictures.
    for (int i = 1; i <= 18; ++i) {
        out.push_back("Backgrounds/" + std::to_string(i));
        out.push_back("Backgrounds/Icons/" + std::to_string(i));
    }
    for (const auto& t : THEMED_BACKGROUNDS) out.push_back("Backgrounds/" + t);
    for (const char* s : {"music_on", "music_off", "menu_button_completed", "StageMenuBTNBG", "StageMenuBTNBG_completed", "earnonads",
                          "circled_earnonads", "gem", "continue", "star", "lock", "santa_hat", "toggle_box", "toggle_check"})
        out.push_back(std::string("Sprites/") + s);
    // The menus' own states: the music switch, the chosen look, page turns, open stages.
    for (const char* s : {"icon_music_on", "icon_music_off", "button_bright", "icon_page_next", "icon_page_previous", "level_button"})
        out.push_back(std::string("Sprites/") + s);
    return out;
}

std::string file(const std::string& relative) { return assetsFolder() + "/" + relative; }

TEST(AssetFiles, EveryImageTheGameLoadsIsAPicture) {
    auto paths = imagePaths();
    // Per wheel 8 colour pictures, 1 play button and 5 dots, then 36 numbered backgrounds and
    // icons, 12 themed backgrounds and 20 sprites: 238 + 36 + 12 + 20 = 306. A path dropped from
    // the list by mistake fails here instead of going untested.
    EXPECT_EQ(paths.size(), 17u * (8 + 1 + 5) + 36 + 12 + 20);
    for (const auto& path : paths) {
        PngImage img = readPng(file(assetgen::imageFile(path)));
        // EXPECT rather than ASSERT, so one run names every missing or broken picture.
        EXPECT_TRUE(img.ok) << path;
    }
}

TEST(AssetFiles, EverySoundTheGameNamesIsARecording) {
    for (const auto& name : EFFECTS) {
        WavInfo w = readWav(file(assetgen::soundFile(name)));
        // The measurements below mean nothing for a file that could not be read, so the test stops
        // here.
        ASSERT_TRUE(w.ok) << name;
        EXPECT_EQ(w.bitsPerSample, 16) << name;
        EXPECT_GT(w.seconds, 0.03) << name;
        EXPECT_LT(w.seconds, 4.0) << name << " is too long for an effect";
        // The peak is the largest absolute 16-bit sample, at most 32768, so 3000 asks for roughly
        // a tenth of full scale.
        EXPECT_GT(w.peak, 3000) << name << " is nearly silent";
    }
    for (const auto& name : LOOPS) {
        WavInfo w = readWav(file(assetgen::soundFile(name)));
        ASSERT_TRUE(w.ok) << name;
        EXPECT_GE(w.seconds, 8.0) << name << " is too short to loop";
        EXPECT_GT(w.peak, 3000) << name;
    }
}

TEST(AssetFiles, EveryVoiceIsSpokenInEnglishAndInPolish) {
    for (const auto& name : VOICES) {
        WavInfo en = readWav(file(assetgen::soundFile(name)));
        WavInfo pl = readWav(file(assetgen::soundFile("pl_" + name)));
        ASSERT_TRUE(en.ok) << name;
        ASSERT_TRUE(pl.ok) << "pl_" << name;
        EXPECT_GT(en.seconds, 0.3) << name;
        EXPECT_GT(pl.seconds, 0.3) << "pl_" << name;
        EXPECT_GT(en.peak, 3000) << name;
        EXPECT_GT(pl.peak, 3000) << "pl_" << name;
        // Two different recordings, not one copied under both names.
        std::ifstream a(file(assetgen::soundFile(name)), std::ios::binary);
        std::ifstream b(file(assetgen::soundFile("pl_" + name)), std::ios::binary);
        // Whole files are compared, headers included; the empty braces stand for the end-of-stream
        // iterator.
        std::string ea((std::istreambuf_iterator<char>(a)), {}), eb((std::istreambuf_iterator<char>(b)), {});
        EXPECT_NE(ea, eb) << name;
    }
}

// Checks both directions: each manifest entry has its file on disk, and each name the lists above
// hold is in the manifest. Entries beyond those lists are allowed.
TEST(AssetFiles, EveryManifestEntryWasGenerated) {
    auto manifest = assetgen::assetManifest();
    for (const auto& entry : manifest) EXPECT_TRUE(std::filesystem::is_regular_file(file(assetgen::assetFile(entry)))) << entry.name;
    // The manifest covers at least everything the game names.
    std::set<std::string> listed;
    // Entries are stored by file name, the form imageFile and soundFile also give, so pictures and
    // sounds can be looked up in one set.
    for (const auto& e : manifest) listed.insert(assetgen::assetFile(e));
    for (const auto& path : imagePaths()) EXPECT_TRUE(listed.count(assetgen::imageFile(path))) << path;
    for (const auto* names : {&EFFECTS, &LOOPS, &VOICES})
        for (const auto& n : *names) EXPECT_TRUE(listed.count(assetgen::soundFile(n))) << n;
}

TEST(AssetFiles, PicturesHaveTheSizesTheSceneIsLaidOutFor) {
    struct Row {
        std::string path;
        int width, height;
    };
    // One or two samples of a kind stand for the rest. The icon keeps the portrait shape of its
    // background: 180 x 320 is a quarter of 720 x 1280 each way.
    const Row rows[] = {
        {"PlayerThemes/Wheels/3 colors/Hearts/Wheel", 700, 700},  // 7 units at 100 px per unit
        {"PlayerThemes/Dots/Gear/BlueDot", 64, 64},
        {"Backgrounds/7", 720, 1280},  // the whole portrait view
        {"Backgrounds/Icons/7", 180, 320},
        {"Backgrounds/Pizza", 720, 1280},
        {"Backgrounds/Planets", 1280, 1280},  // spins: square
    };
    for (const auto& r : rows) {
        PngImage img = readPng(file(assetgen::imageFile(r.path)));
        ASSERT_TRUE(img.ok) << r.path;
        EXPECT_EQ(img.width, r.width) << r.path;
        EXPECT_EQ(img.height, r.height) << r.path;
    }
}

TEST(AssetFiles, DotsShowTheirOwnColourInTheMiddleRing) {
    // The symbol is an open outline: the ball's own colour shows right next to its centre.
    PngImage red = readPng(file("PlayerThemes/Dots/Circle/RedDot.png"));
    PngImage blue = readPng(file("PlayerThemes/Dots/Circle/BlueDot.png"));
    // Needed before at(), which indexes straight into the pixels and would find none after a
    // failed read.
    ASSERT_TRUE(red.ok && blue.ok);
    // The centre of a 64 x 64 dot. A fully transparent pixel reads as all zeros, so a hole in the
    // middle fails both comparisons below.
    auto r = red.at(32, 32), b = blue.at(32, 32);
    // The ball's own channel must lead by a clear margin, not merely be larger, so a grey or
    // washed-out centre does not pass.
    EXPECT_GT(r.r, r.b + 60);
    EXPECT_GT(b.b, b.r + 40);
}

}  // namespace
