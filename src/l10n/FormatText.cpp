/*
 * Fills numbered placeholders in one left-to-right pass over the pattern. Both overloads turn
 * their arguments into strings and hand them to the same routine, which copies whatever it cannot
 * read as a placeholder unchanged.
 */
#include "l10n/FormatText.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

std::string fill(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view inside = pattern.substr(i + 1, close - i - 1);
                // For "{0:D2}" the index is "0" and the format "D2"; with the argument 7 the width
                // is 2 against one digit, so one zero goes in and the result is "07".
                std::string_view index = inside.substr(0, inside.find(':'));
                std::string_view format = inside.size() > index.size() ? inside.substr(index.size() + 1) : "";
                std::size_t n = 0;
                auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
                int width = 0;
                bool formatOk = format.empty();
                if (!format.empty() && (format[0] == 'D' || format[0] == 'd')) {
                    auto [wEnd, wEc] = std::from_chars(format.data() + 1, format.data() + format.size(), width);
                    // The number must reach the end of the format and be at most 32, so a bare "D"
                    // or "D2x" leaves the placeholder as written.
                    formatOk = wEc == std::errc() && wEnd == format.data() + format.size() && width <= 32;
                }
                if (!index.empty() && ec == std::errc() && end == index.data() + index.size() && formatOk && n < args.size()) {
                    std::string value = args[n];
                    bool negative = !value.empty() && value[0] == '-';
                    std::size_t digits = value.size() - (negative ? 1 : 0);
                    bool numeric = digits > 0 && value.find_first_not_of("0123456789", negative ? 1 : 0) == std::string::npos;
                    // Zeros go in behind the sign, so -5 with D2 becomes "-05"; an argument that
                    // is not a whole number is never padded.
                    if (numeric && static_cast<std::size_t>(width) > digits) {
                        value.insert(negative ? 1 : 0, static_cast<std::size_t>(width) - digits, '0');
                    }
                    out += value;
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is copied after a rejected brace, so a placeholder right behind it
        // still counts: "{{0}" with 7 gives "{7".
        out += pattern[i++];
    }
    return out;
}

}  // namespace

std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return fill(pattern, std::vector<std::string>(args.begin(), args.end()));
}

std::string formatText(std::string_view pattern, std::initializer_list<long long> args) {
    std::vector<std::string> texts;
    for (long long v : args) texts.push_back(std::to_string(v));
    return fill(pattern, texts);
}
