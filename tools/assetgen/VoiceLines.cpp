/*
 * Holds the fixed table of voice messages, each with its English and Polish wording, and hands it
 * out as a read-only view.
 */
#include "VoiceLines.h"

namespace assetgen {

namespace {
// The texts are UTF-8, so their length in bytes can exceed the number of letters.
constexpr VoiceLine LINES[] = {
    {"voice_highscore", "New high score!", "Nowy rekord!"},
    {"voice_gamesplayed", "So many games played! Here is a gift.", "Tyle rozegranych gier! Masz prezent."},
    {"voice_fantastic", "Fantastic!", "Fantastycznie!"},
    {"voice_awesome", "Awesome!", "Niesamowite!"},
    {"voice_greatjob", "Great job!", "Dobra robota!"},
    {"voice_incredible", "Incredible!", "Niewiarygodne!"},
    {"voice_cute", "Cute!", "Słodko!"},
    {"voice_sweet", "Sweet!", "Super!"},
    {"voice_great", "Great!", "Świetnie!"},
    {"voice_jipijaj", "Yippee-yay!", "Jipijej!"},
    {"voice_nogems", "Not enough gems!", "Za mało klejnotów!"},
    {"voice_tryagain", "Try again!", "Spróbuj jeszcze raz!"},
    {"voice_dontworry", "Don't worry!", "Nie martw się!"},
    {"voice_youwin", "You win!", "Wygrana!"},
    {"voice_marvelous", "Marvelous!", "Cudownie!"},
    {"voice_perfect", "Perfect!", "Idealnie!"},
};
}  // namespace

// The view refers to constant data that lasts for the whole run, so nothing is copied and callers
// may keep it.
std::span<const VoiceLine> voiceLines() { return LINES; }

}  // namespace assetgen
