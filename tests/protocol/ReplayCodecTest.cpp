/*
 * Encodes replays to bytes and decodes them again, checking that nothing is lost, that long games
 * stay small and that bad input is refused with a reason. The tests start from one valid sample
 * and either change the replay before encoding or patch the encoded bytes. Patching relies on the
 * layout: three letters of magic, the format number at index 3, and the events at the end.
 */
#include "protocol/Replay.h"

#include <gtest/gtest.h>

#include <cmath>

using online::Replay;
using online::ReplayEventKind;

namespace {
// The sample has 3001 frames, so its last event, at frame 2999, lies inside the game. That event
// carries no value after its kind, and the unknown-event case depends on this. The -5 makes the
// round trip cover a negative coordinate.
Replay sample() {
    Replay r;
    r.gameVersion = "1.4.2";
    r.mode = 3;
    r.stage = "Hearts";
    r.colors = 4;
    r.seed = 0xdeadbeef;
    r.score = 52;
    r.level = 6;
    for (int i = 0; i < 3000; ++i) r.addStep(1.0 / 60.0);
    r.addStep(0.02);
    r.events = {{10, ReplayEventKind::PointerDown, 270, -5}, {11, ReplayEventKind::PointerUp},
                {900, ReplayEventKind::Continue}, {2999, ReplayEventKind::TapKey}};
    return r;
}
}  // namespace

TEST(ReplayCodec, RoundTripsAndStaysCompact) {
    const Replay r = sample();
    const std::string bytes = online::encodeReplay(r);
    auto back = online::decodeReplay(bytes);
    // Stops the test on a failed decode, since the lines below read through `back.replay`.
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.replay, r);
    EXPECT_EQ(back.replay->frameCount(), 3001u);
    // Equal steps share one run, so a long game costs bytes per tap, not per frame.
    EXPECT_EQ(r.steps.size(), 2u);
    EXPECT_LT(bytes.size(), 64u);
}

TEST(ReplayCodec, ARealisticLongGameFitsInAFewKilobytes) {
    Replay r = sample();
    r.events.clear();
    // Makes 100 taps of two events each, so the 4096-byte limit leaves about 20 bytes for an
    // event.
    for (std::uint32_t f = 0; f < 3000; f += 30) {
        r.events.push_back({f, ReplayEventKind::PointerDown, 270, 700});
        r.events.push_back({f + 1, ReplayEventKind::PointerUp});
    }
    EXPECT_LT(online::encodeReplay(r).size(), 4096u);
}

TEST(ReplayCodec, RefusesMalformedInputWithAReason) {
    const std::string good = online::encodeReplay(sample());
    // The wrong values go in before encoding, so the rest of the bytes stay well formed and the
    // decoder meets just the one fault.
    std::string wrongColors = online::encodeReplay([] { auto r = sample(); r.colors = 9; return r; }());
    std::string eventPastEnd = online::encodeReplay([] {
        auto r = sample();
        r.events.push_back({5000, ReplayEventKind::PointerUp});
        return r;
    }());
    std::string unknownEvent = good;
    unknownEvent[unknownEvent.size() - 1] = 9;  // the last event's kind
    std::string longVersion = online::encodeReplay([] { auto r = sample(); r.gameVersion.assign(40, '9'); return r; }());
    // Most cases spoil one thing in good bytes. In the endless varint every byte is ff, whose top
    // bit says that another byte follows, so the number never ends. The oversize case passes
    // MAX_REPLAY_BYTES by the length of a good replay.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"other magic", "XYZ\x01"},
        {"future format", std::string("VWR\x02", 4)},
        {"later format", online::encodeReplay(sample()).replace(3, 1, "\x03")},
        {"truncated", good.substr(0, good.size() - 3)},
        {"trailing bytes", good + "x"},
        {"colour count", wrongColors},
        {"event after the end", eventPastEnd},
        {"unknown event", unknownEvent},
        {"long version", longVersion},
        {"endless varint", std::string("VWR\x01", 4) + std::string(20, '\xff')},
        {"oversize", good + std::string(online::MAX_REPLAY_BYTES, '\0')},
    };
    for (const auto& c : cases) {
        auto d = online::decodeReplay(c.bytes);
        EXPECT_FALSE(d) << c.name;
        EXPECT_FALSE(d.error.empty()) << c.name;
    }
}

TEST(ReplayCodec, RefusesAStepNoFrameCouldTake) {
    // NaN needs its own case: comparisons such as `step < 0` and `step > limit` are both false for
    // it, so a range check written that way would let it through.
    for (double step : {-0.01, 0.5, std::nan("")}) {
        Replay r = sample();
        r.steps.push_back({step, 1});
        EXPECT_FALSE(online::decodeReplay(online::encodeReplay(r))) << step;
    }
}

TEST(ReplayCodec, RefusesAStepRunThatWouldMakeTheReplayTooLong) {
    Replay r = sample();
    // The two runs add up to one frame more than MAX_REPLAY_FRAMES. Taking the second away leaves
    // exactly the limit, which must still be accepted, so both sides of the boundary are held.
    r.steps = {{1.0 / 60, online::MAX_REPLAY_FRAMES}, {0.02, 1}};
    r.events.clear();
    EXPECT_FALSE(online::decodeReplay(online::encodeReplay(r)));
    r.steps.pop_back();
    EXPECT_TRUE(online::decodeReplay(online::encodeReplay(r)));
}

// A continue says how it was paid and pauses are kept; a replay of the first format, which
// had neither, still reads, its continue paid as its own clicks pay.
TEST(ReplayCodec, ContinuesKeepTheirPaymentAndTheFirstFormatStillReads) {
    Replay r = sample();
    r.events = {{5, ReplayEventKind::Pause}, {40, ReplayEventKind::Resume}, {60, ReplayEventKind::ClockHeld, 1},
                {90, ReplayEventKind::ClockHeld, 0},
                {900, ReplayEventKind::Continue, static_cast<std::int32_t>(online::ContinuePayment::Video)},
                {1200, ReplayEventKind::Continue, static_cast<std::int32_t>(online::ContinuePayment::Gems)}};
    auto back = online::decodeReplay(online::encodeReplay(r));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.replay, r);
    EXPECT_EQ(back.replay->continuesPaidWith(online::ContinuePayment::Video), 1);
    EXPECT_EQ(back.replay->continuesPaidWith(online::ContinuePayment::Gems), 1);

    Replay old = sample();
    old.events = {{900, ReplayEventKind::Continue}};
    std::string firstFormat = online::encodeReplay(old);
    ASSERT_EQ(firstFormat.back(), '\0');  // the payment: unknown
    // Turns the bytes into the first format by hand: the payment byte goes and the format number
    // becomes 1. This works because the continue is the only event, so there is a single payment
    // to remove and it is the last byte.
    firstFormat.pop_back();
    firstFormat[3] = '\x01';
    auto read = online::decodeReplay(firstFormat);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.replay, old);

    // The first format had no pauses; a later format no payment past the known ones.
    std::string pauseInFirst = online::encodeReplay([] {
        Replay p = sample();
        p.events = {{5, ReplayEventKind::Pause}};
        return p;
    }());
    pauseInFirst[3] = '\x01';
    EXPECT_FALSE(online::decodeReplay(pauseInFirst));
    Replay unknownPay = sample();
    // Encodes a payment number that the decoder must not accept as one of its known values.
    unknownPay.events = {{900, ReplayEventKind::Continue, 7}};
    EXPECT_FALSE(online::decodeReplay(online::encodeReplay(unknownPay)));
}

// Counts claim room the bytes after them cannot fill: refused, not reserved.
TEST(ReplayCodec, AHugeCountInAFewBytesIsRefused) {
    Replay r = sample();
    r.events.clear();
    std::string bytes = online::encodeReplay(r);
    // With no events the count is a single zero byte at the very end, so it can be swapped for
    // another number without touching the rest.
    bytes.pop_back();  // the event count
    // The count is a varint, seven bits to a byte with the lowest first: 0 + 106 * 128 + 48 *
    // 16384 = 800,000.
    bytes += std::string("\x80\xea\x30", 3);  // 800,000 events claimed, none there
    EXPECT_FALSE(online::decodeReplay(bytes));
}
