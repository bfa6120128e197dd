// Checks a claimed score against the game it came from: the replay is played again in the
// game's own simulation, on a few worker threads of its own (never the I/O threads), within
// a size cap and a CPU-time budget per replay.
#pragma once
#include "protocol/Replay.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace server {

/// What the simulation reports of one playback.
struct ReplayRun {
    bool finished = false;  // false: it gave up when asked to stop
    int score = 0;
    int level = 0;
};
/// Plays a replay; calls `keepGoing` now and then and stops when it answers false.
using ReplaySimulator = std::function<ReplayRun(const online::Replay&, const std::function<bool()>& keepGoing)>;

enum class ReplayVerdict {
    Proven,        // it plays to exactly the claimed score
    Refused,       // malformed, too big, over budget, or it plays to another score
    Unverifiable,  // a game version or replay format this server cannot play: kept, not proven
};

struct ReplayCheck {
    ReplayVerdict verdict = ReplayVerdict::Refused;
    std::string reason;  // for the log; empty when proven
    int replayedScore = -1;
};

struct ReplayVerifierConfig {
    unsigned workers = 1;
    std::size_t queueLimit = 16;
    double cpuSecondsPerReplay = 2.0;
    std::set<std::string> playableVersions;  // the game versions the simulation is
};

class ReplayVerifier {
public:
    ReplayVerifier(ReplaySimulator simulator, ReplayVerifierConfig config);
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    /// Checks on the calling thread.
    ReplayCheck check(std::string_view bytes, int claimedScore) const;
    /// Queues a check; `done` runs on a worker. False (and `done` never runs) when full.
    bool submit(std::string bytes, int claimedScore, std::function<void(ReplayCheck)> done);
    /// Blocks until every queued check has finished (tests, shutdown).
    void drain();

private:
    struct Job {
        std::string bytes;
        int claimedScore;
        std::function<void(ReplayCheck)> done;
    };
    void work();

    ReplaySimulator simulator_;
    ReplayVerifierConfig config_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

const char* replayVerdictName(ReplayVerdict verdict);

}  // namespace server
