// The server's log: one plain line per event or request, safe to call from any thread.
// Lines never carry passwords, digests, hashes or the packed "data" of a request.
#pragma once
#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class ServerLog {
public:
    ~ServerLog();
    /// An event: written at once.
    void line(std::string_view text);
    /// An access line: buffered (written at the latest by the next flush()).
    void access(std::string_view text);
    void flush();
    /// Tests read the lines here; stderr stays quiet while a sink is set.
    void setSink(std::function<void(std::string_view)> sink);
    /// Appends to `path` instead of stderr (created owner-only). False when it cannot be opened.
    bool openFile(const std::string& path);
    /// Writes what is buffered, then opens the file again by name: after a log rotation moved
    /// it away, lines go to a new file. Does nothing when writing to stderr.
    bool reopen();

private:
    // Access lines gather per I/O thread (a shard each, mostly), so threads answering
    // requests never queue behind one lock or behind a write to the file.
    struct Shard {
        std::mutex mutex;
        std::string buffer;
        std::time_t stampedSecond = -1;
        char stamp[32] = {};
        size_t stampLength = 0;
    };
    static constexpr size_t SHARDS = 16;

    static void append(Shard& shard, std::string_view text);
    Shard& shardOfThisThread();
    void writeLocked(const std::string& text);
    void flushLocked();

    std::mutex mutex_;  // the output, the sink and the event lines
    Shard events_;
    std::array<Shard, SHARDS> shards_;
    std::atomic<bool> hasSink_{false};
    std::function<void(std::string_view)> sink_;
    std::string path_;
    std::FILE* file_ = nullptr;  // null: stderr
};

/// `text` with every byte outside printable ASCII (and the backslash) written as \xHH, so
/// a request cannot forge or garble log lines.
std::string logSafe(std::string_view text);

}  // namespace server
