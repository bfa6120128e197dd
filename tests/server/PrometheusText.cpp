/*
 * Reads a metrics scrape line by line into types, help texts and samples, and collects broken
 * rules as messages instead of stopping at the first. parsePrometheusText() drives it: sample
 * lines pass through parseLabels(), parseValue() and familyOf(), and the last of these depends on
 * the TYPE lines read so far. The histogram rules compare samples with each other, so
 * checkHistograms() runs once after the last line. Tests then look at `errors` or fetch single
 * numbers with PrometheusScrape::value().
 */
#include "PrometheusText.h"

#include <cmath>
#include <regex>
#include <set>
#include <sstream>

namespace testing_support {
namespace {

// Metric names may contain a colon, label names may not. Both are used with regex_match(), which
// must cover the whole name, so they need no anchors and an empty name fails.
const std::regex METRIC_NAME("[a-zA-Z_:][a-zA-Z0-9_:]*");
const std::regex LABEL_NAME("[a-zA-Z_][a-zA-Z0-9_]*");

// Gives no value unless the whole text is a number. stod() stops quietly at the first character it
// can't use, so "12abc" yields 12 with `used` = 2 of 5 and is refused; for empty or out-of-range
// text it throws, which ends in nullopt too.
std::optional<double> parseValue(const std::string& text) {
    if (text == "+Inf") return INFINITY;
    if (text == "-Inf") return -INFINITY;
    if (text == "NaN") return NAN;
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size()) return v;
    } catch (...) {}
    return std::nullopt;
}

// The family a sample belongs to: histogram and summary samples carry a suffix.
std::string familyOf(const std::string& sample, const std::map<std::string, std::string>& types) {
    // With `req` declared a histogram, `req_sum` belongs to `req`. If `req` is a counter or has no
    // TYPE yet, `req_sum` is a family of its own.
    for (const char* suffix : {"_bucket", "_sum", "_count"}) {
        const std::string s = suffix;
        if (sample.size() > s.size() && sample.compare(sample.size() - s.size(), s.size(), s) == 0) {
            const std::string base = sample.substr(0, sample.size() - s.size());
            auto it = types.find(base);
            if (it != types.end() && (it->second == "histogram" || it->second == "summary")) return base;
        }
    }
    return sample;
}

// `{a="x",b="y\"z"}` from `pos` (at the brace); false on a syntax error.
bool parseLabels(const std::string& line, size_t& pos, std::map<std::string, std::string>& labels, std::string& error) {
    ++pos;
    while (pos < line.size() && line[pos] != '}') {
        const size_t eq = line.find('=', pos);
        // The comma operator sets `error` first and then returns false; the other error returns
        // here work the same way.
        if (eq == std::string::npos) return error = "label without '='", false;
        const std::string name = line.substr(pos, eq - pos);
        if (!std::regex_match(name, LABEL_NAME)) return error = "bad label name '" + name + "'", false;
        if (name.rfind("__", 0) == 0) return error = "reserved label name " + name, false;
        pos = eq + 1;
        if (pos >= line.size() || line[pos] != '"') return error = "label value not quoted", false;
        std::string value;
        // The loop's first ++pos steps over the opening quote, and the break leaves `pos` on the
        // closing one.
        for (++pos;; ++pos) {
            if (pos >= line.size()) return error = "unterminated label value", false;
            const char c = line[pos];
            if (c == '"') break;
            if (c == '\\') {
                // Moves on to the escaped character, so a quote after a backslash can't end the
                // value: the four characters y\"z become the three y"z.
                if (++pos >= line.size()) return error = "dangling escape", false;
                const char e = line[pos];
                if (e == 'n') {
                    value += '\n';
                } else if (e == '\\' || e == '"') {
                    value += e;
                } else {
                    return error = std::string("unknown escape \\") + e, false;
                }
            } else {
                value += c;
            }
        }
        ++pos;
        // Checked before storing, because the assignment below would silently replace the first
        // value.
        if (labels.count(name)) return error = "label " + name + " twice", false;
        labels[name] = value;
        // A comma before the closing brace is accepted: after `{a="x",` the loop ends at the
        // brace.
        if (pos < line.size() && line[pos] == ',') ++pos;
    }
    if (pos >= line.size()) return error = "unterminated label set", false;
    // Leaves `pos` just behind the brace, where the caller expects the space before the value.
    ++pos;
    return true;
}

// Needs the complete sample list. Its messages name the family but no line, since a broken rule
// here can involve several lines.
void checkHistograms(PrometheusScrape& s) {
    for (const auto& [family, type] : s.types) {
        if (type != "histogram") continue;
        // Keyed by the labels without `le`, so each label set is checked as a histogram of its
        // own. The pairs are bound and count, kept in the order of the text, because that order is
        // itself checked.
        std::map<std::map<std::string, std::string>, std::vector<std::pair<double, double>>> buckets;
        std::map<std::map<std::string, std::string>, double> counts, sums;
        for (const auto& sample : s.samples) {
            auto labels = sample.labels;
            if (sample.name == family + "_bucket") {
                auto le = labels.find("le");
                if (le == labels.end()) {
                    s.errors.push_back(family + "_bucket without le");
                    continue;
                }
                const auto bound = parseValue(le->second);
                if (!bound) s.errors.push_back(family + ": le=\"" + le->second + "\" is no number");
                labels.erase(le);
                // An unreadable bound is stored as NaN, which also fails the order test below.
                buckets[labels].push_back({bound.value_or(NAN), sample.value});
            } else if (sample.name == family + "_count") {
                counts[labels] = sample.value;
            } else if (sample.name == family + "_sum") {
                sums[labels] = sample.value;
            } else if (sample.name == family) {
                s.errors.push_back("histogram " + family + " has a bare sample");
            }
        }
        for (const auto& [labels, list] : buckets) {
            for (size_t i = 1; i < list.size(); ++i) {
                // Written as a negated `>` so that NaN is caught as well, as comparisons with NaN
                // are false. Equal bounds, such as 0.5 twice, count as out of order too.
                if (!(list[i].first > list[i - 1].first)) s.errors.push_back(family + ": le out of order");
                if (list[i].second < list[i - 1].second) s.errors.push_back(family + ": a bucket's count falls");
            }
            if (list.empty() || !std::isinf(list.back().first)) {
                s.errors.push_back(family + ": no +Inf bucket");
                // Without the closing bucket there is no total to hold _count against, so the
                // remaining checks of this label set are skipped.
                continue;
            }
            if (!counts.count(labels)) {
                s.errors.push_back(family + ": no _count");
            } else if (counts[labels] != list.back().second) {
                s.errors.push_back(family + ": _count differs from the +Inf bucket");
            }
            if (!sums.count(labels)) s.errors.push_back(family + ": no _sum");
        }
        // The loop above visits only label sets that have buckets, so a _count standing alone has
        // to be found from this side.
        for (const auto& [labels, count] : counts) {
            if (!buckets.count(labels)) s.errors.push_back(family + ": _count without buckets");
        }
    }
}

}  // namespace

// Gives nullopt both when nothing matches and when more than one sample does. With samples for
// code="200" and code="500", asking by name alone finds two and returns nothing; adding code="200"
// returns that one.
std::optional<double> PrometheusScrape::value(const std::string& name, const std::map<std::string, std::string>& labels) const {
    std::optional<double> found;
    for (const auto& s : samples) {
        if (s.name != name) continue;
        bool all = true;
        for (const auto& [k, v] : labels) {
            auto it = s.labels.find(k);
            all = all && it != s.labels.end() && it->second == v;
        }
        if (!all) continue;
        if (found) return std::nullopt;  // not one sample
        found = s.value;
    }
    return found;
}

// A line that can't be read is reported and skipped, and reading goes on, so one call returns the
// faults of the whole text.
PrometheusScrape parsePrometheusText(const std::string& text) {
    PrometheusScrape s;
    if (!text.empty() && text.back() != '\n') s.errors.push_back("the last line has no line end");
    // `sampled` holds families that have had a sample; `closed` holds those whose run of samples
    // has ended because another family followed.
    std::set<std::string> sampled, closed;
    std::set<std::string> series;
    std::string current;  // the family whose samples are being read
    std::stringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        auto fail = [&](const std::string& why) { s.errors.push_back("line " + std::to_string(number) + ": " + why + ": " + line); };
        if (line.empty()) continue;
        if (line[0] == '#') {
            std::stringstream words(line);
            std::string hash, keyword, name;
            words >> hash >> keyword >> name;
            if (keyword != "HELP" && keyword != "TYPE") continue;  // a comment
            if (!std::regex_match(name, METRIC_NAME)) {
                fail("bad metric name");
                continue;
            }
            if (sampled.count(name)) fail(keyword + " after the family's samples");
            std::string rest;
            std::getline(words, rest);
            // Only the one separating space is removed; further spaces belong to the text.
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            if (keyword == "TYPE") {
                static const std::set<std::string> kinds = {"counter", "gauge", "histogram", "summary", "untyped"};
                if (!kinds.count(rest)) fail("unknown type");
                if (s.types.count(name)) fail("a second TYPE");
                s.types[name] = rest;
            } else {
                for (size_t i = 0; i < rest.size(); ++i) {
                    if (rest[i] == '\\' && (i + 1 >= rest.size() || (rest[i + 1] != '\\' && rest[i + 1] != 'n')))
                        fail("bad escape in HELP");
                    // Jumps over the escaped character, so the second backslash of a pair isn't
                    // taken for the start of another escape.
                    if (rest[i] == '\\') ++i;
                }
                if (s.help.count(name)) fail("a second HELP");
                s.help[name] = rest;
            }
            continue;
        }
        PrometheusSample sample;
        size_t pos = line.find_first_of("{ ");
        if (pos == std::string::npos) {
            fail("a sample without a value");
            continue;
        }
        sample.name = line.substr(0, pos);
        if (!std::regex_match(sample.name, METRIC_NAME)) {
            fail("bad metric name");
            continue;
        }
        std::string error;
        // Without labels `pos` is already on the space; with labels parseLabels() moves it behind
        // the closing brace.
        if (line[pos] == '{' && !parseLabels(line, pos, sample.labels, error)) {
            fail(error);
            continue;
        }
        if (pos >= line.size() || line[pos] != ' ') {
            fail("no space before the value");
            continue;
        }
        std::stringstream rest(line.substr(pos + 1));
        std::string value, timestamp, extra;
        rest >> value >> timestamp >> extra;
        const auto v = parseValue(value);
        if (!v) fail("bad value");
        if (!timestamp.empty() && timestamp.find_first_not_of("-0123456789") != std::string::npos) fail("bad timestamp");
        if (!extra.empty()) fail("text after the timestamp");
        // A bad value counts as 0 so that the checks on grouping and duplicates still cover this
        // line; the error is already recorded.
        sample.value = v.value_or(0);
        const std::string family = familyOf(sample.name, s.types);
        // For samples in the order a, b, a the third is reported, because `a` was closed when `b`
        // began.
        if (family != current) {
            if (closed.count(family)) fail("the samples of " + family + " are not together");
            if (!current.empty()) closed.insert(current);
            current = family;
        }
        sampled.insert(family);
        // The label map is sorted, so {a="1",b="2"} and {b="2",a="1"} give the same key. Value and
        // timestamp stay out of it: the same series with another value is still a duplicate.
        std::string key = sample.name;
        for (const auto& [k, val] : sample.labels) key += "\n" + k + "=" + val;
        if (!series.insert(key).second) fail("the same series twice");
        if (s.types.count(family) && s.types.at(family) == "counter" && sample.value < 0) fail("a negative counter");
        s.samples.push_back(std::move(sample));
    }
    checkHistograms(s);
    return s;
}

}  // namespace testing_support
