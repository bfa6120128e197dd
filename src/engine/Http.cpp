#include "engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Http::Http() {
    initCurlOnce();
    multi_ = curl_multi_init();
}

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

HttpHandle Http::get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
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
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds_ * 1000.0));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(timeoutSeconds_, 15.0) * 1000.0));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->text_);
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
        if (msg->data.result != CURLE_OK) {
            error = request.curlError_[0] ? request.curlError_ : curl_easy_strerror(msg->data.result);
        } else if (status >= 400) {
            error = "HTTP " + std::to_string(status);
        }
        request.error_ = std::move(error);
        request.status_ = status;
        request.done_ = true;
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        transfers_.erase(it);
    }
}

}  // namespace engine
