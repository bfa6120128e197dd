/*
 * Turns the raw target of a request into a decoded path and a list of decoded name/value pairs.
 * The constructor cuts the text at its separators first and runs percentDecode on each piece
 * afterwards, so an escaped "&" or "=" stays data. param then searches the finished list in
 * request order.
 */
#include "server/HttpTarget.h"

namespace server {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentDecode(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text: "%41" becomes "A", while "%4" at the end or "%zz"
        // is copied through unchanged.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsBlank && c == '+') ? ' ' : c;
    }
    return out;
}

HttpTarget::HttpTarget(std::string_view target) {
    const auto q = target.find('?');
    path_ = percentDecode(target.substr(0, q), false);
    if (q == std::string_view::npos) return;
    std::string_view query = target.substr(q + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;
        // Only the first "=" splits: "a=b=c" gives "a" and "b=c", and "flag" gives an empty value,
        // which param reports just like an absent name.
        const auto eq = part.find('=');
        params_.emplace_back(percentDecode(part.substr(0, eq), true),
                             eq == std::string_view::npos ? std::string() : percentDecode(part.substr(eq + 1), true));
    }
}

std::string HttpTarget::param(std::string_view name) const {
    for (const auto& [key, value] : params_) {
        if (key == name) return value;
    }
    return {};
}

}  // namespace server
