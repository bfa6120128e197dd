// engine::Http over the browser's fetch. Same contract as the native client: GET only, http
// and https only, the whole-transfer time limit, the reply cap (on the decoded body, with
// the same error and log line), "HTTP <status>" for a 4xx/5xx answer with its body kept.
// The browser's callbacks only queue a transfer; poll() hands it to the request, so
// routines wake at the same point of the frame as natively. The browser follows redirects
// and trusts its own certificates: an https page never takes an http redirect (mixed
// content), an http page may.
#include "engine/Http.h"

#include "engine/Log.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace engine {
namespace {

// emscripten 3.1.6's emscripten_fetch_close does not stop a transfer in flight: the browser
// goes on and later writes into the freed record. So a transfer is closed only once it has
// ended: one given up early (past its cap) drains first, and one still running when its Http
// goes away keeps the queue alive until it ends.
struct FetchQueue {
    std::vector<emscripten_fetch_t*> finished;
    std::vector<emscripten_fetch_t*> tooBig;  // still running, already past their cap
    std::map<emscripten_fetch_t*, std::uint64_t> caps;  // bytes, by running transfer
    std::set<emscripten_fetch_t*> draining;   // answered already, closed once they end
    bool orphaned = false;                    // its Http is gone
    size_t running = 0;
};

void onFinished(emscripten_fetch_t* fetch) {
    auto* queue = static_cast<FetchQueue*>(fetch->userData);
    if (!queue->orphaned) {
        queue->finished.push_back(fetch);
        return;
    }
    queue->caps.erase(fetch);
    const bool last = --queue->running == 0;
    emscripten_fetch_close(fetch);
    if (last) delete queue;
}

void onProgress(emscripten_fetch_t* fetch) {
    auto* queue = static_cast<FetchQueue*>(fetch->userData);
    if (queue->orphaned || queue->draining.count(fetch)) return;
    auto cap = queue->caps.find(fetch);
    if (cap != queue->caps.end() && (fetch->totalBytes > cap->second || fetch->dataOffset + fetch->numBytes > cap->second))
        queue->tooBig.push_back(fetch);
}

// Queries carry packed messages and digests: the log gets scheme, host and path only.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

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
    }
    // Ended transfers not yet polled can be closed; running ones close themselves as they end.
    for (emscripten_fetch_t* fetch : queue->finished) {
        queue->caps.erase(fetch);
        queue->draining.erase(fetch);
        --queue->running;
        emscripten_fetch_close(fetch);
    }
    queue->finished.clear();
    if (queue->running == 0) {
        delete queue;
        return;
    }
    queue->orphaned = true;
}

HttpHandle Http::get(const std::string& url, size_t replyLimitBytes) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    request->replyLimit_ = replyLimitBytes;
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
    attr.onprogress = &onProgress;
    attr.userData = multi_;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!fetch) {
        request->error_ = "could not start a request";
        request->done_ = true;
        return request;
    }
    static_cast<FetchQueue*>(multi_)->caps[fetch] = replyLimitBytes;
    ++static_cast<FetchQueue*>(multi_)->running;
    transfers_.emplace(fetch, request);
    return request;
}

void Http::poll() {
    auto* queue = static_cast<FetchQueue*>(multi_);
    auto overLimit = [](HttpRequest& request) {
        request.overLimit_ = true;
        request.text_.clear();
        request.error_ = "reply larger than " + std::to_string(request.replyLimit_) + " bytes";
        request.done_ = true;
        Log::line("http: the reply of " + withoutQuery(request.url_) + " passed " + std::to_string(request.replyLimit_) +
                  " bytes; transfer stopped");
    };
    auto close = [queue](emscripten_fetch_t* fetch) {
        queue->caps.erase(fetch);
        --queue->running;
        emscripten_fetch_close(fetch);
    };
    // A reply past its cap is answered at once; the transfer drains and is closed as it ends.
    for (emscripten_fetch_t* fetch : queue->tooBig) {
        auto it = transfers_.find(fetch);
        if (it == transfers_.end()) continue;
        overLimit(*it->second);
        transfers_.erase(it);
        queue->draining.insert(fetch);
    }
    queue->tooBig.clear();
    if (queue->finished.empty()) return;
    std::vector<emscripten_fetch_t*> finished;
    finished.swap(queue->finished);
    for (emscripten_fetch_t* fetch : finished) {
        if (queue->draining.erase(fetch)) {
            close(fetch);
            continue;
        }
        auto it = transfers_.find(fetch);
        if (it == transfers_.end()) continue;
        HttpRequest& request = *it->second;
        // A transfer that never got an answer (refused, timed out, blocked) has status 0.
        const long status = fetch->status;
        if (fetch->numBytes > request.replyLimit_) {
            overLimit(request);
            transfers_.erase(it);
            close(fetch);
            continue;
        }
        if (fetch->data && fetch->numBytes > 0) request.text_.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (status == 0) request.error_ = fetch->readyState < 4 ? "timed out or could not connect" : "could not connect";
        else if (status >= 400) request.error_ = "HTTP " + std::to_string(status);
        request.status_ = status >= 100 && status < 600 ? status : 0;
        request.done_ = true;
        transfers_.erase(it);
        close(fetch);
    }
}

}  // namespace engine
