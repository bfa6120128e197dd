// The game's short sound effects, each a few synthesised notes and noises.
#include <cmath>

#include "Sounds.h"

namespace assetgen {

namespace {

using W = Wave;

Tone note(W wave, int midi, double seconds, double gain, double release = 0.08) {
    return Tone{wave, noteHz(midi), noteHz(midi), seconds, 0.004, release, gain};
}

Tone glide(W wave, double fromHz, double toHz, double seconds, double gain) {
    return Tone{wave, fromHz, toHz, seconds, 0.004, seconds * 0.5, gain};
}

// A bell: a few inharmonic partials that ring out.
void bell(Buffer& b, double at, double hz, double seconds, double gain) {
    const double partials[][2] = {{1, 1}, {2.0, 0.5}, {2.76, 0.35}, {5.4, 0.15}};
    for (auto& p : partials)
        addTone(b, at, Tone{W::Sine, hz * p[0], hz * p[0], seconds / p[0] * 1.5, 0.002, seconds / p[0] * 1.4, gain * p[1]});
}

void sparkle(Buffer& b, double at, int count, std::mt19937& rng) {
    std::uniform_int_distribution<int> pitch(84, 100);
    for (int i = 0; i < count; ++i) addTone(b, at + i * 0.04, note(W::Sine, pitch(rng), 0.12, 0.12));
}

Buffer ballSpawn(std::mt19937&) {
    Buffer b;
    addTone(b, 0, glide(W::Sine, 320, 760, 0.14, 0.6));
    addTone(b, 0.02, glide(W::Triangle, 640, 1500, 0.1, 0.15));
    return b;
}

Buffer ballDropped(std::mt19937& rng) {
    Buffer b;
    addNoise(b, 0, 0.16, 0.5, 2500, 0.01, 0.05, rng);
    addTone(b, 0, glide(W::Sine, 900, 300, 0.12, 0.35));
    return b;
}

Buffer ballScored(std::mt19937&) {
    Buffer b;
    addTone(b, 0, note(W::Triangle, 88, 0.12, 0.45));
    addTone(b, 0.07, note(W::Triangle, 95, 0.25, 0.4, 0.2));
    addEcho(b, 0.09, 0.3, 3);
    return b;
}

Buffer levelUp(std::mt19937& rng) {
    Buffer b;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) addTone(b, i * 0.09, note(W::Square, notes[i], i == 3 ? 0.4 : 0.12, 0.25, 0.1));
    sparkle(b, 0.35, 6, rng);
    addEcho(b, 0.12, 0.25, 3);
    return b;
}

Buffer levelUpSummertime(std::mt19937&) {
    Buffer b;  // steel drum runs up a major chord
    const int notes[] = {74, 78, 81, 86, 90};
    for (int i = 0; i < 5; ++i) {
        addTone(b, i * 0.08, note(W::Sine, notes[i], 0.35, 0.35, 0.3));
        addTone(b, i * 0.08, note(W::Sine, notes[i] + 19, 0.2, 0.08, 0.18));
    }
    return b;
}

Buffer levelUpBackschool(std::mt19937&) {
    Buffer b;  // the school bell, twice
    bell(b, 0, 880, 0.6, 0.35);
    bell(b, 0.3, 880, 0.9, 0.35);
    return b;
}

Buffer halloween1(std::mt19937&) {
    Buffer b;  // a theremin sliding down
    Tone t{W::Sine, 900, 320, 1.0, 0.05, 0.3, 0.45, 6, 0.03};
    addTone(b, 0, t);
    return b;
}

Buffer halloween2(std::mt19937&) {
    Buffer b;  // a minor organ chord
    for (int n : {57, 60, 64, 69}) addTone(b, 0, note(W::Triangle, n, 1.1, 0.18, 0.5));
    addTone(b, 0, note(W::Saw, 45, 1.1, 0.12, 0.5));
    return b;
}

Buffer halloween3(std::mt19937& rng) {
    Buffer b;  // a ghost's woo over a gust
    Tone t{W::Sine, 330, 520, 0.5, 0.1, 0.1, 0.35, 5, 0.05};
    addTone(b, 0, t);
    Tone back{W::Sine, 520, 250, 0.7, 0.02, 0.4, 0.35, 5, 0.05};
    addTone(b, 0.5, back);
    addNoise(b, 0, 1.2, 0.2, 600, 0.4, 0.5, rng);
    return b;
}

Buffer jingle(Buffer b, double at, double seconds, std::mt19937& rng) {
    for (double t = 0; t < seconds; t += 0.11) addNoise(b, at + t, 0.08, 0.25, 9000, 0.002, 0.02, rng);
    return b;
}

Buffer christmas1(std::mt19937& rng) {
    Buffer b;
    const int notes[] = {76, 76, 76, 79, 72, 74, 76};
    const double at[] = {0, 0.15, 0.3, 0.5, 0.65, 0.8, 0.95};
    for (int i = 0; i < 7; ++i) bell(b, at[i], noteHz(notes[i]), 0.35, 0.25);
    return jingle(b, 0, 1.2, rng);
}

Buffer christmas2(std::mt19937& rng) {
    Buffer b;
    const int notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) bell(b, i * 0.1, noteHz(notes[i]), 0.5, 0.25);
    sparkle(b, 0.4, 5, rng);
    return jingle(b, 0, 0.8, rng);
}

Buffer christmas3(std::mt19937& rng) {
    Buffer b;
    for (int n : {67, 71, 74}) bell(b, 0, noteHz(n), 0.9, 0.2);
    bell(b, 0.45, noteHz(79), 0.9, 0.25);
    return jingle(b, 0, 1.0, rng);
}

Buffer gameOver(std::mt19937&) {
    Buffer b;  // three falling notes and a sad slide
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) addTone(b, i * 0.25, note(W::Saw, notes[i], 0.22, 0.3));
    Tone slide{W::Saw, noteHz(64), noteHz(58), 0.7, 0.01, 0.3, 0.3, 5, 0.01};
    addTone(b, 0.75, slide);
    return b;
}

Buffer ballScoredWater(std::mt19937& rng) {
    Buffer b;  // a splash and a couple of bubbles
    addNoise(b, 0, 0.25, 0.4, 3000, 0.005, 0.08, rng);
    addTone(b, 0.04, glide(W::Sine, 400, 1300, 0.07, 0.35));
    addTone(b, 0.12, glide(W::Sine, 600, 1700, 0.06, 0.25));
    return b;
}

Buffer ballScoredBackschool(std::mt19937&) {
    Buffer b;  // a xylophone tap
    addTone(b, 0, note(W::Sine, 84, 0.25, 0.5, 0.22));
    addTone(b, 0, note(W::Sine, 84 + 24, 0.05, 0.15, 0.04));
    return b;
}

Buffer unlockExplosion(std::mt19937& rng) {
    Buffer b;
    addDrum(b, 0, 140, 40, 0.6, 0.7);
    addNoise(b, 0, 0.8, 0.6, 1800, 0.005, 0.2, rng);
    sparkle(b, 0.15, 8, rng);
    return b;
}

Buffer buySound(std::mt19937&) {
    Buffer b;  // coins
    addTone(b, 0, note(W::Square, 83, 0.08, 0.25));
    addTone(b, 0.08, note(W::Square, 88, 0.35, 0.25, 0.3));
    addEcho(b, 0.07, 0.2, 2);
    return b;
}

Buffer swoosh(std::mt19937& rng, bool up, double seconds) {
    Buffer b;
    addNoise(b, 0, seconds, 0.35, up ? 1800 : 1200, seconds * 0.6, seconds * 0.25, rng);
    addTone(b, 0, glide(W::Sine, up ? 300 : 700, up ? 700 : 300, seconds, 0.2));
    return b;
}

Buffer menuOpen(std::mt19937& rng) { return swoosh(rng, true, 0.22); }
Buffer menuClose(std::mt19937& rng) { return swoosh(rng, false, 0.2); }

Buffer levelmenuOpen(std::mt19937& rng) {
    Buffer b = swoosh(rng, true, 0.25);
    addTone(b, 0.12, note(W::Triangle, 79, 0.1, 0.3));
    addTone(b, 0.2, note(W::Triangle, 84, 0.25, 0.3, 0.2));
    return b;
}

Buffer modalSound(std::mt19937&) {
    Buffer b;  // a soft pop
    addTone(b, 0, glide(W::Sine, 500, 900, 0.08, 0.5));
    addTone(b, 0.06, note(W::Triangle, 81, 0.12, 0.25));
    return b;
}

Buffer menuitemSelected(std::mt19937&) {
    Buffer b;
    addTone(b, 0, note(W::Triangle, 86, 0.06, 0.4, 0.04));
    return b;
}

Buffer swipe(std::mt19937& rng) {
    Buffer b;
    addNoise(b, 0, 0.18, 0.5, 4000, 0.08, 0.05, rng);
    return b;
}

Buffer gameTap(std::mt19937&) {
    Buffer b;
    addTone(b, 0, glide(W::Sine, 1200, 600, 0.05, 0.45));
    return b;
}

Buffer badluck(std::mt19937&) {
    Buffer b;  // wah-wah
    Tone a{W::Triangle, noteHz(62), noteHz(61), 0.3, 0.01, 0.1, 0.35, 6, 0.02};
    Tone c{W::Triangle, noteHz(58), noteHz(55), 0.6, 0.01, 0.3, 0.35, 6, 0.03};
    addTone(b, 0, a);
    addTone(b, 0.32, c);
    return b;
}

Buffer stars(std::mt19937& rng, int count) {
    Buffer b;
    const int notes[] = {84, 88, 91};
    for (int i = 0; i < count; ++i) bell(b, i * 0.18, noteHz(notes[i]), 0.5, 0.3);
    sparkle(b, count * 0.18, 3 + count, rng);
    return b;
}

Buffer stars1(std::mt19937& rng) { return stars(rng, 1); }
Buffer stars2(std::mt19937& rng) { return stars(rng, 2); }
Buffer stars3(std::mt19937& rng) { return stars(rng, 3); }

const SoundRecipe EFFECTS[] = {
    {"ball_spawn", ballSpawn},
    {"ball_dropped", ballDropped},
    {"ball_scored", ballScored},
    {"level_up", levelUp},
    {"level_up_summertime", levelUpSummertime},
    {"level_up_backschool", levelUpBackschool},
    {"level_up_halloween_1", halloween1},
    {"level_up_halloween_2", halloween2},
    {"level_up_halloween_3", halloween3},
    {"level_up_christmas_1", christmas1},
    {"level_up_christmas_2", christmas2},
    {"level_up_christmas_3", christmas3},
    {"game_over", gameOver},
    {"ball_scored_water", ballScoredWater},
    {"ball_scored_backschool", ballScoredBackschool},
    {"unlock_explosion", unlockExplosion},
    {"buy_sound", buySound},
    {"menu_open", menuOpen},
    {"menu_close", menuClose},
    {"levelmenu_open", levelmenuOpen},
    {"modal_sound", modalSound},
    {"menuitem_selected", menuitemSelected},
    {"swipe", swipe},
    {"game_tap", gameTap},
    {"badluck", badluck},
    {"stars_1", stars1},
    {"stars_2", stars2},
    {"stars_3", stars3},
};

}  // namespace

std::span<const SoundRecipe> soundEffects() { return EFFECTS; }

}  // namespace assetgen
