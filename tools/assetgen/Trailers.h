// The house trailers the game's server offers as rewarded videos, and the short clip test
// mode plays: rendered frame by frame with cairo and encoded as WebM.
#pragma once
#include "Jobs.h"

#include <string>
#include <vector>

namespace assetgen {

struct TrailerPlan {
    std::string id, stage, title;  // campaign id, wheel name, shown title
    int colors = 4;
    double seconds = 12;
    int rootNote = 60;  // MIDI note the music is built on
};

/// The trailers written to Campaigns/ (each a .webm and its .json description).
const std::vector<TrailerPlan>& trailerPlans();
/// Where test mode finds its clip, inside the assets folder.
inline constexpr const char* TEST_CLIP_FILE = "Videos/testclip.webm";

void addTrailerJobs(std::vector<Job>& jobs);

}  // namespace assetgen
