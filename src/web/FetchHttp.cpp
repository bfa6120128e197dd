// engine::Http over the browser's fetch. Same contract as the native client: GET only, http
// and https only, the whole-transfer time limit, "HTTP <status>" for a 4xx/5xx answer with
// its body kept. The browser's callbacks only queue a finished transfer; poll() hands it
// to the request, so routines wake at the same point of the frame as natively.
#include "engine/Http.h"

#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>
#include <vector>

namespace engine {
namespace {

struct FetchQueue {
    std::vector<emscripten_fetch_t*> finished;
};

void onFinished(emscripten_fetch_t* fetch) {
    static_cast<FetchQueue*>(fetch->userData)->finished.push_back(fetch);
}

bool isWebUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const size_t n = std::strlen(prefix);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace

Http::Http() : multi_(new FetchQueue) {}

Http::~Http() {
    auto* queue = static_cast<FetchQueue*>(multi_);
    for (auto& [fetch, request] : transfers_) {
        if (!request->done_) {
            request->error_ = "request abandoned";
            request->done_ = true;
        }
        // Closing a transfer in flight aborts it, and says so through onerror, synchronously.
        emscripten_fetch_close(static_cast<emscripten_fetch_t*>(fetch));
    }
    delete queue;
}

HttpHandle Http::get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    if (!isWebUrl(url)) {
        request->error_ = "unsupported URL: " + url;
        request->done_ = true;
        return request;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Without REPLACE, fetch first looks in its own IndexedDB cache and answers a miss with a
    // made-up 404.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds_ * 1000.0);
    attr.onsuccess = &onFinished;
    attr.onerror = &onFinished;
    attr.userData = multi_;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!fetch) {
        request->error_ = "could not start a request";
        request->done_ = true;
        return request;
    }
    transfers_.emplace(fetch, request);
    return request;
}

void Http::poll() {
    auto* queue = static_cast<FetchQueue*>(multi_);
    if (queue->finished.empty()) return;
    std::vector<emscripten_fetch_t*> finished;
    finished.swap(queue->finished);
    for (emscripten_fetch_t* fetch : finished) {
        auto it = transfers_.find(fetch);
        if (it == transfers_.end()) continue;
        HttpRequest& request = *it->second;
        // A transfer that never got an answer (refused, timed out, blocked) has status 0.
        const long status = fetch->status;
        if (fetch->data && fetch->numBytes > 0) request.text_.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (status == 0) request.error_ = fetch->readyState < 4 ? "timed out or could not connect" : "could not connect";
        else if (status >= 400) request.error_ = "HTTP " + std::to_string(status);
        request.status_ = status >= 100 && status < 600 ? status : 0;
        request.done_ = true;
        transfers_.erase(it);
        emscripten_fetch_close(fetch);
    }
}

}  // namespace engine
