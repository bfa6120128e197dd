// HTTP(S) GET (and POST) requests that never block the frame: `get` starts a transfer, `poll` (once per
// frame) moves every transfer on and marks finished ones done. libcurl's multi interface
// underneath; no threads of our own. Every reply is capped after decoding, and a redirect is
// followed only to the same scheme or a stronger one.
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
    HttpRequest() = default;
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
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
    size_t replyLimit_ = 0;
    bool overLimit_ = false;
    void* headers_ = nullptr;  // curl_slist* of a POST (native)
    std::string body_;         // a POST's body (the browser's fetch reads it from here)
};

using HttpHandle = std::shared_ptr<HttpRequest>;

class Http {
public:
    Http();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    static constexpr size_t DEFAULT_REPLY_LIMIT = size_t{1} << 20;  // bytes

    /// Starts a GET request; returns at once. A URL curl refuses gives a handle that is
    /// already done with an error. A body (gzip inflated) longer than `replyLimitBytes`
    /// stops the transfer with an error and a log line.
    HttpHandle get(const std::string& url, size_t replyLimitBytes = DEFAULT_REPLY_LIMIT);
    /// The same as a POST of `body` (binary, application/octet-stream; no redirects).
    HttpHandle post(const std::string& url, std::string_view body, size_t replyLimitBytes = DEFAULT_REPLY_LIMIT);
    /// Advances every transfer without waiting; call once per frame.
    void poll();
    /// application/x-www-form-urlencoded form of a query value: letters, digits and "-_.*"
    /// stay, a space becomes "+", every other byte a %XX escape.
    static std::string formEncode(std::string_view value);
    /// Whole-transfer limit for requests started afterwards (default 30 s).
    void setTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds; }
    /// PEM certificates to trust instead of the system's (a private server, tests); "" for
    /// the system's again. For requests started afterwards.
    void setCertificateFile(std::string pemFile) { certificateFile_ = std::move(pemFile); }
    /// Requests started and not yet done.
    size_t pending() const { return transfers_.size(); }

private:
    static size_t appendBody(char* data, size_t size, size_t count, void* request);
    HttpHandle start(const std::string& url, const std::string_view* body, size_t replyLimitBytes);
    void* multi_ = nullptr;                  // CURLM*
    std::map<void*, HttpHandle> transfers_;  // CURL* -> its request
    double timeoutSeconds_ = 30.0;
    std::string certificateFile_;
};

}  // namespace engine
