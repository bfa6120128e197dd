// libFuzzer target for who a request is taken to come from: the first line is an address
// range list as an operator might write it, the second a peer address, the rest an
// X-Forwarded-For value as a client or proxy might send it.
#include "server/AddressRanges.h"
#include "server/TrustedProxies.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string_view line(std::string_view& rest) {
    const auto end = rest.find('\n');
    const std::string_view first = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    const std::string_view rangesText = line(rest);
    const std::string peer(line(rest));
    std::string error;
    auto ranges = server::AddressRanges::parse(rangesText, error);
    if (!ranges) {
        if (error.empty()) __builtin_trap();  // a refusal names its reason
        ranges = server::AddressRanges::loopback();
    } else {
        // What is printed reads back as the same ranges.
        auto again = server::AddressRanges::parse(ranges->text(), error);
        if (!again || again->text() != ranges->text()) __builtin_trap();
    }
    const server::TrustedProxies proxies(*ranges);
    const std::string client = proxies.clientAddress(peer, rest);
    // The client is the peer as it came, or an address in canonical form: nothing a client
    // wrote reaches the limits or the logs as raw text.
    if (client != peer && server::canonicalAddress(client) != client) __builtin_trap();
    if (!proxies.trusts(peer) && client != peer) __builtin_trap();
    return 0;
}
