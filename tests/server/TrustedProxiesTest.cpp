// Address ranges as operators write them, and which hop of X-Forwarded-For is the client.
#include "server/AddressRanges.h"
#include "server/ConnectionLimits.h"
#include "server/TrustedProxies.h"

#include <gtest/gtest.h>

namespace {

using namespace server;

// For texts a test expects to be valid. A text that does not parse is recorded as a failure with
// the parser's message, and an empty set of ranges is returned so that the test can go on to its
// other cases.
AddressRanges ranges(const std::string& text) {
    std::string error;
    auto r = AddressRanges::parse(text, error);
    EXPECT_TRUE(r) << text << ": " << error;
    return r.value_or(AddressRanges{});
}

TEST(AddressRanges, MatchIPv4AndIPv6Ranges) {
    const struct {
        const char* ranges;
        const char* address;
        bool inside;
    } cases[] = {
        {"10.0.0.0/8", "10.255.1.2", true},
        {"10.0.0.0/8", "11.0.0.1", false},
        {"192.168.1.7/24", "192.168.1.200", true},  // host bits are dropped
        {"192.168.1.7", "192.168.1.7", true},       // a bare address: just that one
        {"192.168.1.7", "192.168.1.8", false},
        {"172.16.0.0/12", "172.31.255.255", true},
        {"172.16.0.0/12", "172.32.0.0", false},
        {"0.0.0.0/0", "8.8.8.8", true},
        {"0.0.0.0/0", "2001:db8::1", false},      // a v4 range never holds a v6 address
        {"10.0.0.0/8", "::ffff:10.1.2.3", true},  // v4-mapped counts as v4
        {"fd00::/8", "fd12:3456::1", true},
        {"fd00::/8", "fe80::1", false},
        {"2001:db8::/33", "2001:db8:7fff::1", true},
        {"2001:db8::/33", "2001:db8:8000::1", false},
        {"::1", "::1", true},
        {"127.0.0.0/8, ::1/128", "127.8.9.10", true},
        {"127.0.0.0/8", "not an address", false},
        {"127.0.0.0/8", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ranges(c.ranges).contains(c.address), c.inside) << c.ranges << " / " << c.address;
}

TEST(AddressRanges, MalformedRangesAreRefusedNamingTheEntry) {
    // One bad entry refuses the whole list, and the gap left by a trailing or doubled comma counts
    // as an entry. /33 and /129 are one past the longest prefix of their family.
    for (const char* bad : {"", " ", "10.0.0.0/33", "::/129", "10.0.0.0/", "10.0.0.0/-1", "10.0.0.0/8x", "10.0.0", "10.0.0.256/8",
                            "localhost", "10.0.0.0/8,", "10.0.0.0/8,,::1", "fe80::1%eth0", "1.2.3.4/0008"}) {
        std::string error;
        EXPECT_FALSE(AddressRanges::parse(bad, error)) << bad;
        // An empty or blank text has no entry to name, so only the refusal is checked for those
        // two.
        if (*bad && std::string(bad) != " ") {
            EXPECT_NE(error.find("is not an address range"), std::string::npos) << bad << ": " << error;
        }
    }
    std::string error;
    // The good entry comes first, so the message must pick out the second one and quote it.
    AddressRanges::parse("10.0.0.0/8,bogus/3", error);
    EXPECT_NE(error.find("\"bogus/3\""), std::string::npos) << error;
}

TEST(AddressRanges, PrintNormalised) {
    EXPECT_EQ(ranges("192.168.1.7/24, 2001:DB8::5/32").text(), "192.168.1.0/24,2001:db8::/32");
    EXPECT_EQ(AddressRanges::loopback().text(), "127.0.0.0/8,::1/128");
}

TEST(TrustedProxies, TheRightMostUntrustedHopIsTheClient) {
    const TrustedProxies proxies(ranges("10.0.0.0/8,fd00::/8"));
    const struct {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    } cases[] = {
        {"10.0.0.5", "203.0.113.7", "203.0.113.7"},
        {"10.0.0.5", "", "10.0.0.5"},                          // absent: the peer
        {"10.0.0.5", "1.1.1.1, 203.0.113.7", "203.0.113.7"},   // the left one is the client's own claim
        {"10.0.0.5", "203.0.113.7, 10.1.1.1", "203.0.113.7"},  // one more proxy of ours
        {"10.0.0.5", "203.0.113.7,10.1.1.1 ,  10.2.2.2", "203.0.113.7"},
        {"10.0.0.5", "10.9.9.9, 10.1.1.1", "10.9.9.9"},       // all ours: the left-most
        {"10.0.0.5", "garbage, 203.0.113.7", "203.0.113.7"},  // left of the client: never read
        {"10.0.0.5", "203.0.113.7, garbage", "10.0.0.5"},     // malformed where read: the peer
        {"10.0.0.5", "unknown", "10.0.0.5"},
        {"10.0.0.5", "203.0.113.7:5678", "203.0.113.7"},  // with a port
        {"10.0.0.5", "[2001:db8::7]:443", "2001:db8::7"},
        {"10.0.0.5", "2001:DB8:0::7", "2001:db8::7"},  // canonical: one bucket per client
        {"10.0.0.5", "::ffff:203.0.113.7", "203.0.113.7"},
        {"10.0.0.5", "[2001:db8::7", "10.0.0.5"},
        {"10.0.0.5", "203.0.113.7\x1b[2J", "10.0.0.5"},
        {"fd00::1", "198.51.100.1", "198.51.100.1"},
        {"::ffff:10.0.0.5", "198.51.100.1", "198.51.100.1"},
        {"192.0.2.1", "203.0.113.7", "192.0.2.1"},  // an untrusted peer is not believed
        {"192.0.2.1", "", "192.0.2.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(proxies.clientAddress(c.peer, c.forwardedFor), c.client) << c.peer << " / " << c.forwardedFor;
}

TEST(TrustedProxies, NoneConfiguredBelievesNoHeader) {
    // Built without ranges it trusts no peer, not even loopback, so the header has no effect.
    const TrustedProxies none;
    EXPECT_EQ(none.clientAddress("127.0.0.1", "203.0.113.7"), "127.0.0.1");
}

TEST(TrustedProxies, AHeaderOfEndlessTrustedHopsFallsBackToThePeer) {
    const TrustedProxies proxies(ranges("10.0.0.0/8"));
    std::string hops = "203.0.113.7";
    for (int i = 0; i < TrustedProxies::MAX_HOPS + 5; ++i) hops += ", 10.0.0.1";
    EXPECT_EQ(proxies.clientAddress("10.0.0.5", hops), "10.0.0.5");
}

TEST(ConnectionLimits, OurProxiesMeetOnlyTheTotalCap) {
    ConnectionLimits limits(4, 1, ranges("10.0.0.0/8"));
    ConnectionLimits::Verdict v;
    auto a = limits.admit("192.0.2.1", v);
    EXPECT_TRUE(a);
    EXPECT_FALSE(limits.admit("192.0.2.1", v));
    EXPECT_EQ(v, ConnectionLimits::Verdict::TooManyFromAddress);
    auto p1 = limits.admit("10.0.0.5", v);
    auto p2 = limits.admit("10.0.0.5", v);
    auto p3 = limits.admit("10.0.0.5", v);
    EXPECT_TRUE(p1 && p2 && p3);
    EXPECT_FALSE(limits.admit("10.0.0.5", v));
    EXPECT_EQ(v, ConnectionLimits::Verdict::TooManyInTotal);
}

}  // namespace
