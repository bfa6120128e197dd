/*
 * Reads the forwarded header from its right end, one hop per step, for as long as the hops are
 * trusted proxies. Each hop is trimmed, stripped of brackets and port and put in canonical form
 * before the trust test. A hop that does not parse ends the walk with the peer's own address.
 */
#include "server/TrustedProxies.h"

#include <optional>

namespace server {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A hop as proxies write it: "1.2.3.4", "2001:db8::1", and with a port "1.2.3.4:5678" or
// "[2001:db8::1]:5678".
std::optional<std::string> hopAddress(std::string_view hop) {
    if (!hop.empty() && hop.front() == '[') {
        const auto close = hop.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view rest = hop.substr(close + 1);
        // After the bracket only nothing or a colon with something behind it passes: "[::1]" and
        // "[::1]:80" do, "[::1]x" and "[::1]:" do not.
        if (!rest.empty() && (rest.front() != ':' || rest.size() == 1)) return std::nullopt;
        return canonicalAddress(hop.substr(1, close - 1));
    }
    const auto colon = hop.find(':');
    // Exactly one colon means a port follows; a bare IPv6 address has at least two and stays
    // whole.
    if (colon != std::string_view::npos && hop.find(':', colon + 1) == std::string_view::npos) {
        hop = hop.substr(0, colon);  // IPv4 with a port
    }
    return canonicalAddress(hop);
}

}  // namespace

std::string TrustedProxies::clientAddress(const std::string& peer, std::string_view forwardedFor) const {
    if (forwardedFor.empty() || !trusts(peer)) return peer;
    std::string client;
    for (int hops = 0; hops < MAX_HOPS; ++hops) {
        const auto comma = forwardedFor.rfind(',');
        const std::string_view hop = trimmed(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
        auto address = hopAddress(hop);
        if (!address) return peer;
        if (!trusts(*address)) return *address;
        client = std::move(*address);
        if (comma == std::string_view::npos) return client;
        forwardedFor = forwardedFor.substr(0, comma);
    }
    // Reached only when MAX_HOPS trusted hops were read and more text remains.
    return peer;
}

}  // namespace server
