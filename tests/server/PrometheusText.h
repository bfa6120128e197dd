// Reads a scrape in the Prometheus text exposition format (0.0.4) and checks it against the
// format's rules: names, label syntax and escaping, one HELP and TYPE per family before its
// samples, a family's samples together, no series twice, and for histograms buckets in
// rising `le` order ending at +Inf with counts that never fall, _count equal to the +Inf
// bucket and a _sum.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct PrometheusSample {
    std::string name;
    std::map<std::string, std::string> labels;
    double value = 0;
};

struct PrometheusScrape {
    std::map<std::string, std::string> types;  // family -> counter, gauge, histogram, ...
    std::map<std::string, std::string> help;
    std::vector<PrometheusSample> samples;
    std::vector<std::string> errors;  // empty: the text keeps every rule

    /// The value of the one sample with this name whose labels include `labels`.
    std::optional<double> value(const std::string& name, const std::map<std::string, std::string>& labels = {}) const;
};

PrometheusScrape parsePrometheusText(const std::string& text);

}  // namespace testing_support
