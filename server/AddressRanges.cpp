/*
 * Turns text into IP addresses and CIDR ranges, and tests addresses against those ranges. List
 * entries and the addresses later looked up both go through addressOf, so an IPv4-mapped IPv6
 * address counts as IPv4 on either side. bytesOf then lays each address out as 16 bytes, and a
 * range holds its network in that form with a family flag and a prefix length. A lookup walks the
 * ranges in order and stops at the first that matches.
 */
#include "server/AddressRanges.h"

#include <boost/asio/ip/address.hpp>

namespace server {
namespace {

namespace ip = boost::asio::ip;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<ip::address> addressOf(std::string_view text) {
    // Scope ids ("fe80::1%eth0") name an interface, not a host: not an address here.
    if (text.empty() || text.size() > 64 || text.find('%') != std::string_view::npos) return std::nullopt;
    boost::system::error_code ec;
    auto address = ip::make_address(std::string(text), ec);
    if (ec) return std::nullopt;
    if (address.is_v6() && address.to_v6().is_v4_mapped()) address = ip::make_address_v4(ip::v4_mapped, address.to_v6());
    return address;
}

std::array<std::uint8_t, 16> bytesOf(const ip::address& a) {
    std::array<std::uint8_t, 16> out{};
    if (a.is_v4()) {
        const auto b = a.to_v4().to_bytes();
        std::copy(b.begin(), b.end(), out.begin());
    } else {
        out = a.to_v6().to_bytes();
    }
    return out;
}

bool prefixMatches(const std::array<std::uint8_t, 16>& a, const std::array<std::uint8_t, 16>& b, int prefix) {
    int i = 0;
    for (; prefix >= 8; prefix -= 8, ++i) {
        if (a[i] != b[i]) return false;
    }
    // This must come before a[i] is read: after a full /128 match i is 16, one past the end of the
    // array.
    if (prefix == 0) return true;
    const auto mask = static_cast<std::uint8_t>(0xFF << (8 - prefix));
    return (a[i] & mask) == (b[i] & mask);
}

}  // namespace

std::optional<std::string> canonicalAddress(std::string_view text) {
    auto a = addressOf(text);
    if (!a) return std::nullopt;
    return a->to_string();
}

std::optional<AddressRanges> AddressRanges::parse(std::string_view list, std::string& error) {
    AddressRanges out;
    if (trimmed(list).empty()) {
        error = "no address range given";
        return std::nullopt;
    }
    while (true) {
        const auto comma = list.find(',');
        const std::string_view entry = trimmed(list.substr(0, comma));
        const auto slash = entry.find('/');
        const auto address = addressOf(entry.substr(0, slash));
        const int width = address && address->is_v6() ? 128 : 32;
        int prefix = width;
        bool ok = address.has_value();
        if (ok && slash != std::string_view::npos) {
            const std::string_view digits = entry.substr(slash + 1);
            // Three digits at most keep the sum below from overflowing an int.
            ok = !digits.empty() && digits.size() <= 3;
            prefix = 0;
            for (char c : digits) {
                ok = ok && c >= '0' && c <= '9';
                prefix = prefix * 10 + (c - '0');
            }
            ok = ok && prefix <= width;
        }
        if (!ok) {
            error = "\"" + std::string(entry) + "\" is not an address range (like 10.0.0.0/8, 192.168.1.7 or fd00::/8)";
            return std::nullopt;
        }
        Range r;
        r.v6 = address->is_v6();
        r.prefix = prefix;
        // Host bits are dropped: 192.168.1.7/24 means the whole /24.
        const auto bytes = bytesOf(*address);
        for (int bit = 0; bit < width; ++bit) {
            if (bit < prefix && (bytes[bit / 8] & (0x80 >> (bit % 8)))) r.bytes[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
        }
        out.ranges_.push_back(r);
        if (comma == std::string_view::npos) break;
        // A trailing comma leaves an empty entry for the next round, which addressOf refuses, so
        // the whole list fails.
        list.remove_prefix(comma + 1);
    }
    return out;
}

AddressRanges AddressRanges::loopback() {
    std::string unused;
    return *parse("127.0.0.0/8,::1/128", unused);
}

bool AddressRanges::matches(const Range& range, bool v6, const std::array<std::uint8_t, 16>& bytes) {
    return range.v6 == v6 && prefixMatches(range.bytes, bytes, range.prefix);
}

bool AddressRanges::contains(std::string_view text) const {
    if (ranges_.empty()) return false;
    const auto address = addressOf(text);
    if (!address) return false;
    const auto bytes = bytesOf(*address);
    for (const auto& r : ranges_) {
        if (matches(r, address->is_v6(), bytes)) return true;
    }
    return false;
}

std::string AddressRanges::text() const {
    std::string out;
    for (const auto& r : ranges_) {
        if (!out.empty()) out += ',';
        if (r.v6) {
            out += ip::make_address_v6(r.bytes).to_string();
        } else {
            out += ip::make_address_v4(ip::address_v4::bytes_type{r.bytes[0], r.bytes[1], r.bytes[2], r.bytes[3]}).to_string();
        }
        out += '/' + std::to_string(r.prefix);
    }
    return out;
}

}  // namespace server
