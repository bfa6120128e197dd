/*
 * Runs HTTP GET transfers on curl's multi interface, advancing them only inside poll(). get()
 * configures an easy handle, gives curl raw pointers into the request and stores a shared pointer
 * to it in transfers_, so the request outlives its transfer even if the caller drops the handle.
 * poll() moves the data, appendBody() collects it under the size limit, and a finished transfer
 * gets its error, status and done flag before it leaves the map.
 */
#include "engine/Http.h"

#include <curl/curl.h>

#include "engine/Log.h"

#include <strings.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

bool isHttps(const std::string& url) { return url.size() >= 8 && strncasecmp(url.c_str(), "https://", 8) == 0; }

// Queries carry packed messages and digests: the log gets scheme, host and path only.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// curl's global setup must precede the first handle and run once, however many Http objects exist.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Http::Http() {
    initCurlOnce();
    multi_ = curl_multi_init();
}

// Easy handles leave the multi handle before either is freed, as curl requires. Requests still
// held elsewhere end up done with an error, so a wait on isDone() finishes.
Http::~Http() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& [easy, request] : transfers_) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
        if (!request->done_) {
            request->error_ = "request abandoned";
            request->done_ = true;
        }
    }
    curl_multi_cleanup(multi);
}

// Gets decoded bytes, so a small compressed reply that inflates past the cap stops too.
size_t Http::appendBody(char* data, size_t size, size_t count, void* user) {
    auto& request = *static_cast<HttpRequest*>(user);
    const size_t n = size * count;
    // Subtracting from the limit instead of adding to the size avoids wrap-around, and min keeps
    // the difference from going below zero. With a limit of 10 and 8 bytes held, 2 more fit and 3
    // stop the transfer.
    if (n > request.replyLimit_ - std::min(request.replyLimit_, request.text_.size())) {
        request.overLimit_ = true;
        return 0;  // curl ends the transfer
    }
    request.text_.append(data, n);
    return n;
}

HttpHandle Http::get(const std::string& url, size_t replyLimitBytes) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    request->replyLimit_ = replyLimitBytes;
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->error_ = "could not start a request";
        request->done_ = true;
        return request;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Never from https down to http: the query would travel in clear.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(url) ? "https" : "http,https");
    if (!certificateFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, certificateFile_.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds_ * 1000.0));
    // The default 30 s allows 15 s for connecting; a 5 s limit applies to both.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(timeoutSeconds_, 15.0) * 1000.0));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    // curl may write here until the easy handle is cleaned up, so the request must live that long.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError_);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->error_ = "could not start a request";
        request->done_ = true;
        return request;
    }
    transfers_.emplace(easy, request);
    return request;
}

void Http::poll() {
    if (transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        auto it = transfers_.find(easy);
        if (it == transfers_.end()) continue;
        HttpRequest& request = *it->second;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        // Tested first because curl reports the stopped write only as a generic write error.
        if (request.overLimit_) {
            error = "reply larger than " + std::to_string(request.replyLimit_) + " bytes";
            Log::line("http: the reply of " + withoutQuery(request.url_) + " passed " + std::to_string(request.replyLimit_) +
                      " bytes; transfer stopped");
        } else if (msg->data.result == CURLE_UNSUPPORTED_PROTOCOL && isHttps(request.url_)) {
            error = "redirect to a weaker scheme refused";
            Log::line("http: " + withoutQuery(request.url_) + " redirects away from https; not followed");
        } else if (msg->data.result != CURLE_OK) {
            error = request.curlError_[0] ? request.curlError_ : curl_easy_strerror(msg->data.result);
        } else if (status >= 400) {
            // curl counts a 4xx or 5xx answer as a completed transfer, so the status has to be
            // checked separately.
            error = "HTTP " + std::to_string(status);
        }
        request.error_ = std::move(error);
        request.status_ = status;
        request.done_ = true;
        // `msg` is invalid once the handle is removed, so its result is read before this. Erasing
        // comes last because it may destroy the request, whose error buffer curl holds until
        // cleanup.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        transfers_.erase(it);
    }
}

}  // namespace engine
