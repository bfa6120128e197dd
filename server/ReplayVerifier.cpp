/*
 * Replays submitted games on worker threads and reports whether they reach the claimed score.
 * submit() puts a job in a bounded queue, a worker takes it in work(), runs check() outside the
 * lock and hands the result to the job's callback. The queue, the running count and the stop flag
 * share one mutex; wake_ signals new work or stopping, idle_ signals finished jobs to drain().
 */
#include "server/ReplayVerifier.h"

#include <ctime>

namespace server {
namespace {
// CPU time of the calling thread, so waiting for a core costs a replay nothing. Two readings can
// be compared only when taken on the same thread.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

const char* replayVerdictName(ReplayVerdict verdict) {
    switch (verdict) {
        case ReplayVerdict::Proven: return "proven";
        case ReplayVerdict::Refused: return "refused";
        case ReplayVerdict::Unverifiable: return "unverifiable";
    }
    return "refused";
}

ReplayVerifier::ReplayVerifier(ReplaySimulator simulator, ReplayVerifierConfig config)
    : simulator_(std::move(simulator)), config_(std::move(config)) {
    // Zero workers would leave queued jobs waiting forever, so at least one is started.
    const unsigned n = config_.workers == 0 ? 1 : config_.workers;
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
}

ReplayVerifier::~ReplayVerifier() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    // Jobs already queued are still checked before the join returns, because a worker leaves only
    // once the queue is empty.
    for (auto& t : workers_) t.join();
}

ReplayCheck ReplayVerifier::check(std::string_view bytes, int claimedScore) const {
    // The verdict starts as Refused, so the early returns below that set just a reason are
    // refusals.
    ReplayCheck out;
    auto decoded = online::decodeReplay(bytes);
    if (!decoded) {
        // A newer game's replay is not a bad one: kept unproven, as an unknown game version is.
        if (decoded.newerFormat) out.verdict = ReplayVerdict::Unverifiable;
        out.reason = decoded.error;
        return out;
    }
    const online::Replay& replay = *decoded.replay;
    if (!config_.playableVersions.contains(replay.gameVersion)) {
        out.verdict = ReplayVerdict::Unverifiable;
        out.reason = "game version " + replay.gameVersion + " is not one this server plays";
        return out;
    }
    const double start = threadCpuSeconds();
    const double budget = config_.cpuSecondsPerReplay;
    // The budget works by polling: the simulator has to call this on the checking thread and stop
    // on false. A run that stopped has no score worth comparing.
    const ReplayRun run = simulator_(replay, [&] { return threadCpuSeconds() - start < budget; });
    if (!run.finished) {
        out.reason = "over the CPU-time budget";
        return out;
    }
    out.replayedScore = run.score;
    if (run.score != claimedScore) {
        out.reason = "plays to " + std::to_string(run.score) + ", not the claimed " + std::to_string(claimedScore);
        return out;
    }
    out.verdict = ReplayVerdict::Proven;
    return out;
}

bool ReplayVerifier::submit(std::string bytes, int claimedScore, std::function<void(ReplayCheck)> done) {
    {
        std::lock_guard lock(mutex_);
        // The limit covers waiting jobs, not running ones: with a limit of 16 and one busy worker,
        // 17 accepted jobs can be outstanding.
        if (stopping_ || queue_.size() >= config_.queueLimit) return false;
        queue_.push_back({std::move(bytes), claimedScore, std::move(done)});
    }
    wake_.notify_one();
    return true;
}

void ReplayVerifier::drain() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since a job being checked has already left it.
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void ReplayVerifier::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping with nothing left
            job = std::move(queue_.front());
            queue_.pop_front();
            // Counted under the same lock as the removal, so drain() cannot see an empty queue
            // while this job is uncounted.
            ++running_;
        }
        // The size cap comes before any work: a huge upload costs nothing but its bytes.
        ReplayCheck result = job.bytes.size() > online::MAX_REPLAY_BYTES
                                 ? ReplayCheck{ReplayVerdict::Refused, "replay larger than allowed", -1}
                                 : check(job.bytes, job.claimedScore);
        // Runs without the lock, so the callback may submit again. It must not call drain(), which
        // would wait for this very job, and an exception leaving it would end the process.
        if (job.done) job.done(std::move(result));
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
}

}  // namespace server
