// Who a request really came from when it reached us through our own reverse proxies. Only a
// trusted peer's X-Forwarded-For is believed, and of it only the hops our proxies appended:
// everything left of the right-most untrusted hop is the client's own claim.
#pragma once
#include "server/AddressRanges.h"

#include <string>
#include <string_view>

namespace server {

inline constexpr std::string_view FORWARDED_FOR_FIELD = "X-Forwarded-For";

class TrustedProxies {
public:
    TrustedProxies() = default;  // none: every peer speaks for itself
    explicit TrustedProxies(AddressRanges ranges) : ranges_(std::move(ranges)) {}

    bool trusts(std::string_view peer) const { return ranges_.contains(peer); }
    bool empty() const { return ranges_.empty(); }
    const AddressRanges& ranges() const { return ranges_; }

    /// `forwardedFor`: every X-Forwarded-For value of the request, joined by commas in order.
    /// The right-most hop that is not a trusted proxy (the left-most when all are), in
    /// canonical form; `peer` itself when the peer is untrusted or the header is absent or
    /// malformed where it is read.
    std::string clientAddress(const std::string& peer, std::string_view forwardedFor) const;

    /// Trusted hops looked through before giving up on a header (and using the peer).
    static constexpr int MAX_HOPS = 32;

private:
    AddressRanges ranges_;
};

}  // namespace server
