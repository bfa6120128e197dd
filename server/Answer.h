// What an endpoint answers, before it becomes an HTTP response.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace server {

struct Answer {
    Answer() = default;
    Answer(int status_, std::string body_, std::string contentType_, std::string location_ = {})
        : status(status_), body(std::move(body_)), contentType(std::move(contentType_)), location(std::move(location_)) {}

    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::string location;  // a redirect's target
    std::vector<std::pair<std::string, std::string>> headers;  // sent as they are, after the usual ones

    /// The reply the game reads as "no reply".
    static Answer error(int status = 200) { return Answer{status, "error", "text/plain; charset=utf-8"}; }
    static Answer json(std::string body) { return Answer{200, std::move(body), "application/json"}; }
};

}  // namespace server
