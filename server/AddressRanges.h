// A set of IP address ranges in CIDR notation ("10.0.0.0/8,::1"), IPv4 and IPv6, for the
// options that say which peers are trusted or may read what.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// An address in the form we compare and print: IPv4-mapped IPv6 ("::ffff:1.2.3.4") becomes
/// plain IPv4, IPv6 is written the canonical way. nullopt when `text` is no address.
std::optional<std::string> canonicalAddress(std::string_view text);

class AddressRanges {
public:
    /// Parses a comma-separated list; a bare address is a range of one. nullopt with `error`
    /// naming the offending entry when one is malformed.
    static std::optional<AddressRanges> parse(std::string_view list, std::string& error);
    /// 127.0.0.0/8 and ::1.
    static AddressRanges loopback();

    bool empty() const { return ranges_.empty(); }
    /// False for anything that is not an address.
    bool contains(std::string_view address) const;
    /// The ranges as given, normalised ("127.0.0.0/8,::1/128").
    std::string text() const;

private:
    struct Range {
        bool v6 = false;
        std::array<std::uint8_t, 16> bytes{};  // the network, host bits cleared
        int prefix = 0;
    };
    static bool matches(const Range& range, bool v6, const std::array<std::uint8_t, 16>& bytes);
    std::vector<Range> ranges_;
};

}  // namespace server
