/*
 * Turns a recorded game into a compact byte string and back. Fields carry no tags, so encodeReplay
 * and decodeReplay must handle them in exactly the same order, and a change to the layout needs a
 * new format number. While recording, addStep folds equal time steps into runs; events are stored
 * as frame gaps, which requires them to be in frame order. Decoding reads through Reader, checks
 * each value against its limit before using it, and stops at the first failure with a reason and
 * no partial replay.
 */
#include "protocol/Replay.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace online {
namespace {
constexpr std::string_view MAGIC = "VWR";
// 2: a continue says how it was paid, pauses are kept. 1 is still read.
constexpr std::uint8_t FORMAT = 2;
constexpr std::uint8_t FIRST_FORMAT = 1;
// The smallest an event or a step run takes in the bytes: what a count may reserve.
constexpr std::size_t MIN_EVENT_BYTES = 2;
// Eight bytes of the step's bits and at least one of frame count; an event likewise needs at least
// one byte of gap and one of kind.
constexpr std::size_t MIN_STEP_RUN_BYTES = 9;

// Writes seven bits per byte, lowest first, with the top bit set on each byte but the last: 300
// becomes 0xAC 0x02, and values below 128 take one byte.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
// Moves the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Without it a negative value would fill ten bytes.
void putSigned(std::string& out, std::int64_t v) {
    putVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

// A cursor over the encoded bytes that does not own them, so the source must outlive it. Reads
// return false when the bytes run out or a value is out of range; part of the input may be
// consumed by then, so a failed read ends the decoding.
class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    bool varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ >= b_.size()) return false;
            const auto c = static_cast<std::uint8_t>(b_[p_++]);
            v |= static_cast<std::uint64_t>(c & 0x7f) << shift;
            if (!(c & 0x80)) return true;
        }
        return false;
    }
    bool bounded(std::uint64_t max, std::uint32_t& out) {
        std::uint64_t v;
        if (!varint(v) || v > max) return false;
        out = static_cast<std::uint32_t>(v);
        return true;
    }
    bool signedValue(std::int32_t& out) {
        std::uint64_t v;
        if (!varint(v) || v > 0xffffffffull) return false;
        const auto z = static_cast<std::uint32_t>(v);
        // The right-hand side is 0 for an even z and all ones for an odd one, which undoes
        // putSigned: 5 gives 2 with every bit flipped, that is -3.
        out = static_cast<std::int32_t>((z >> 1) ^ (~(z & 1) + 1));
        return true;
    }
    bool bytes(std::size_t n, std::string& out) {
        // p_ never passes the end, so the subtraction cannot wrap, while p_ + n could for a huge
        // n.
        if (b_.size() - p_ < n) return false;
        out.assign(b_.substr(p_, n));
        p_ += n;
        return true;
    }
    bool atEnd() const { return p_ == b_.size(); }
    std::size_t left() const { return b_.size() - p_; }

private:
    std::string_view b_;
    std::size_t p_ = 0;
};

ReplayDecoded refuse(std::string why) { return {std::nullopt, std::move(why)}; }
}  // namespace

std::uint32_t Replay::frameCount() const {
    // Summed in 64 bits; the result fits 32 bits for a decoded replay, whose total is held to
    // MAX_REPLAY_FRAMES.
    std::uint64_t n = 0;
    for (const auto& r : steps) n += r.frames;
    return static_cast<std::uint32_t>(n);
}

int Replay::continuesPaidWith(ContinuePayment how) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [how](const ReplayEvent& e) {
        return e.kind == ReplayEventKind::Continue && e.x == static_cast<std::int32_t>(how);
    }));
}

void Replay::addStep(double seconds) {
    // Compares bits rather than values, so 0.0 and -0.0 start separate runs and a replayed step is
    // exactly the recorded one.
    if (!steps.empty() && std::bit_cast<std::uint64_t>(steps.back().seconds) == std::bit_cast<std::uint64_t>(seconds)) {
        ++steps.back().frames;
    } else {
        steps.push_back({seconds, 1});
    }
}

std::string encodeReplay(const Replay& r) {
    std::string out(MAGIC);
    out.push_back(static_cast<char>(FORMAT));
    putVarint(out, r.gameVersion.size());
    out += r.gameVersion;
    putVarint(out, static_cast<std::uint32_t>(r.mode));
    putVarint(out, r.stage.size());
    out += r.stage;
    putVarint(out, static_cast<std::uint32_t>(r.colors));
    putVarint(out, r.seed);
    putVarint(out, static_cast<std::uint32_t>(r.gamesPlayed));
    putVarint(out, static_cast<std::uint32_t>(r.score));
    putVarint(out, static_cast<std::uint32_t>(r.level));
    putVarint(out, r.steps.size());
    for (const auto& s : r.steps) {
        const auto bits = std::bit_cast<std::uint64_t>(s.seconds);
        // Least significant byte first whatever the machine's own byte order; the decoder rebuilds
        // the value from byte 7 down.
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
        putVarint(out, s.frames);
    }
    putVarint(out, r.events.size());
    std::uint32_t lastFrame = 0;
    for (const auto& e : r.events) {
        // Events on frames 10, 10 and 25 are written as 10, 0 and 15. An event out of frame order
        // would make this unsigned difference wrap to a huge gap, which the decoder refuses.
        putVarint(out, e.frame - lastFrame);  // frames ahead of the previous event
        lastFrame = e.frame;
        out.push_back(static_cast<char>(e.kind));
        if (e.kind == ReplayEventKind::PointerDown) {
            putSigned(out, e.x);
            putSigned(out, e.y);
        } else if (e.kind == ReplayEventKind::Continue || e.kind == ReplayEventKind::Pause || e.kind == ReplayEventKind::ClockHeld) {
            putSigned(out, e.x);
        }
    }
    return out;
}

ReplayDecoded decodeReplay(std::string_view bytes) {
    if (bytes.size() > MAX_REPLAY_BYTES) return refuse("replay larger than " + std::to_string(MAX_REPLAY_BYTES) + " bytes");
    if (bytes.size() < MAGIC.size() + 1 || bytes.substr(0, MAGIC.size()) != MAGIC) return refuse("not a replay");
    const auto format = static_cast<std::uint8_t>(bytes[MAGIC.size()]);
    if (format < FIRST_FORMAT) return refuse("unknown replay format");
    // Tested before anything else is read, because the layout of a later format is unknown here;
    // the flag lets the caller tell this case from damaged bytes.
    if (format > FORMAT) {
        ReplayDecoded newer = refuse("replay format " + std::to_string(format) + " is newer than this build reads");
        newer.newerFormat = true;
        return newer;
    }
    Reader in(bytes.substr(MAGIC.size() + 1));
    Replay r;
    std::uint32_t len, mode, stage, colors, score, level, runs, events;
    if (!in.bounded(MAX_REPLAY_VERSION_CHARS, len) || !in.bytes(len, r.gameVersion)) return refuse("bad game version");
    // Here `stage` is the length of the stage name, not the name itself. The && and || chains also
    // fix the reading order.
    if (!in.bounded(255, mode) || !in.bounded(MAX_REPLAY_VERSION_CHARS, stage) || !in.bytes(stage, r.stage) ||
        !in.bounded(5, colors) || colors < 2) {
        return refuse("bad game start");
    }
    std::uint32_t gamesPlayed;
    if (!in.bounded(0xffffffffull, r.seed)) return refuse("bad seed");
    if (!in.bounded(100'000'000, gamesPlayed)) return refuse("bad games played");
    r.gamesPlayed = static_cast<int>(gamesPlayed);
    if (!in.bounded(1'000'000, score) || !in.bounded(1'000'000, level)) return refuse("bad result");
    r.mode = static_cast<int>(mode);
    r.colors = static_cast<int>(colors);
    r.score = static_cast<int>(score);
    r.level = static_cast<int>(level);
    if (!in.bounded(MAX_REPLAY_FRAMES, runs)) return refuse("too many step runs");
    std::uint64_t frames = 0;
    // A count is only a claim: room for no more than the bytes left can hold.
    r.steps.reserve(std::min<std::size_t>(runs, in.left() / MIN_STEP_RUN_BYTES));
    for (std::uint32_t i = 0; i < runs; ++i) {
        ReplayStepRun s;
        std::string raw;
        if (!in.bytes(8, raw)) return refuse("bad step run");
        std::uint64_t bits = 0;
        for (int b = 7; b >= 0; --b) bits = (bits << 8) | static_cast<std::uint8_t>(raw[b]);
        s.seconds = std::bit_cast<double>(bits);
        // The isfinite test has to be there for NaN, which would pass both range comparisons. A
        // run of zero frames is refused too, as addStep never makes one.
        if (!std::isfinite(s.seconds) || s.seconds < 0 || s.seconds > MAX_REPLAY_STEP_SECONDS ||
            !in.bounded(MAX_REPLAY_FRAMES, s.frames) || s.frames == 0) {
            return refuse("bad step run");
        }
        frames += s.frames;
        // Checked after each run, so the total stays small and the loop ends as soon as the limit
        // is passed.
        if (frames > MAX_REPLAY_FRAMES) return refuse("replay longer than allowed");
        r.steps.push_back(s);
    }
    if (!in.bounded(MAX_REPLAY_FRAMES * 4ull, events)) return refuse("too many events");
    std::uint64_t frame = 0;
    r.events.reserve(std::min<std::size_t>(events, in.left() / MIN_EVENT_BYTES));
    for (std::uint32_t i = 0; i < events; ++i) {
        ReplayEvent e;
        std::uint32_t delta;
        std::string kind;
        if (!in.bounded(MAX_REPLAY_FRAMES, delta) || !in.bytes(1, kind)) return refuse("bad event");
        frame += delta;
        // Frames count from 0: with 100 frames the last event may be on frame 99, and a replay
        // without frames can hold no events.
        if (frame >= frames) return refuse("event after the last frame");
        const auto k = static_cast<std::uint8_t>(kind[0]);
        // The first format ends at Continue (3); Pause, Resume and ClockHeld are accepted only
        // from format 2 on.
        const auto lastKind = format == FIRST_FORMAT ? ReplayEventKind::Continue : ReplayEventKind::ClockHeld;
        if (k > static_cast<std::uint8_t>(lastKind)) return refuse("unknown event");
        e.frame = static_cast<std::uint32_t>(frame);
        e.kind = static_cast<ReplayEventKind>(k);
        if (e.kind == ReplayEventKind::PointerDown && (!in.signedValue(e.x) || !in.signedValue(e.y))) return refuse("bad pointer");
        // In the first format a continue has no payment in the bytes, so nothing is read and x
        // keeps its default 0, ContinuePayment::Unknown.
        if (e.kind == ReplayEventKind::Continue && format > FIRST_FORMAT &&
            (!in.signedValue(e.x) || e.x < 0 || e.x > static_cast<std::int32_t>(ContinuePayment::Video))) {
            return refuse("bad continue");
        }
        if ((e.kind == ReplayEventKind::Pause || e.kind == ReplayEventKind::ClockHeld) && (!in.signedValue(e.x) || e.x < 0 || e.x > 1))
            return refuse("bad pause");
        r.events.push_back(e);
    }
    // Leftover bytes mean the counts and the content disagree, so the whole replay is refused.
    if (!in.atEnd()) return refuse("bytes after the replay");
    return {std::move(r), {}};
}

}  // namespace online
