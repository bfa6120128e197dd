// HTTP(S) GET requests that never block the frame: `get` starts a transfer, `poll` (once per
// frame) moves every transfer on and marks finished ones done. libcurl's multi interface
// underneath; no threads of our own.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Http;

/// One request. A routine waits on it with `waitFor(handle)`.
class HttpRequest {
public:
    bool isDone() const { return done_; }
    /// "" on success; the transport's error text, or "HTTP <status>" for a 4xx/5xx answer
    /// (the body of such an answer stays readable in text()).
    const std::string& error() const { return error_; }
    /// The HTTP status, 0 when no answer arrived.
    long status() const { return status_; }
    const std::string& text() const { return text_; }
    const std::string& url() const { return url_; }

private:
    friend class Http;
    std::string url_;
    std::string text_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
    char curlError_[256] = {};
};

using HttpHandle = std::shared_ptr<HttpRequest>;

class Http {
public:
    Http();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// Starts a GET request; returns at once. A URL curl refuses gives a handle that is
    /// already done with an error.
    HttpHandle get(const std::string& url);
    /// Advances every transfer without waiting; call once per frame.
    void poll();
    /// application/x-www-form-urlencoded form of a query value: letters, digits and "-_.*"
    /// stay, a space becomes "+", every other byte a %XX escape.
    static std::string formEncode(std::string_view value);
    /// Whole-transfer limit for requests started afterwards (default 30 s).
    void setTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds; }
    /// Requests started and not yet done.
    size_t pending() const { return transfers_.size(); }

private:
    void* multi_ = nullptr;                       // CURLM*
    std::map<void*, HttpHandle> transfers_;       // CURL* -> its request
    double timeoutSeconds_ = 30.0;
};

}  // namespace engine
