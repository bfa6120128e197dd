// The server's log: one plain line per event or request, safe to call from any thread.
// Lines never carry passwords, digests, hashes or the packed "data" of a request.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class ServerLog {
public:
    ~ServerLog() { flush(); }
    /// An event: written at once.
    void line(std::string_view text);
    /// An access line: buffered (written at the latest by the next flush()).
    void access(std::string_view text);
    void flush();
    /// Tests read the lines here; stderr stays quiet while a sink is set.
    void setSink(std::function<void(std::string_view)> sink);

private:
    void appendLocked(std::string_view text);
    void flushLocked();

    std::mutex mutex_;
    std::string buffer_;
    std::function<void(std::string_view)> sink_;
};

/// `text` with every byte outside printable ASCII (and the backslash) written as \xHH, so
/// a request cannot forge or garble log lines.
std::string logSafe(std::string_view text);

}  // namespace server
