// A request target ("/path?a=1&b=2") split and percent-decoded the way browsers and the
// game's HTTP client encode it: "+" in the query is a blank, the first of repeated names wins.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

class HttpTarget {
public:
    explicit HttpTarget(std::string_view target);
    const std::string& path() const { return path_; }
    /// The decoded value of the first `name`; "" when absent.
    std::string param(std::string_view name) const;

private:
    std::string path_;
    std::vector<std::pair<std::string, std::string>> params_;
};

/// %XX decoded (malformed escapes kept as they are); `plusIsBlank` for query parts.
std::string percentDecode(std::string_view text, bool plusIsBlank);

}  // namespace server
