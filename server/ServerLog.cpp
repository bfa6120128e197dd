/*
 * Gathers access lines in one of sixteen shard buffers, picked by the calling thread, and writes
 * event lines at once to the file or to stderr. Each shard has its own lock, while mutex_ guards
 * the output, the sink and the event buffer. A thread holding mutex_ may take a shard's lock, but
 * nothing takes mutex_ while it holds a shard's, so the two cannot deadlock.
 */
#include "server/ServerLog.h"

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>

namespace server {
namespace {
constexpr size_t FLUSH_ABOVE = 32 * 1024;
}

std::string logSafe(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f && c != '\\') {
            out += c;
        } else {
            // A newline (10) becomes \x0a: 10 >> 4 picks digit 0 and 10 & 15 picks a. The
            // backslash is escaped too, so a typed \x0a cannot pass for a real newline.
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

void ServerLog::append(Shard& shard, std::string_view text) {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // The stamp is formatted again only when the second changes; other lines reuse it.
    if (t != shard.stampedSecond) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        shard.stampLength = std::strftime(shard.stamp, sizeof shard.stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
        shard.stampedSecond = t;
    }
    shard.buffer.append(shard.stamp, shard.stampLength);
    shard.buffer.append(text);
    shard.buffer += '\n';
}

ServerLog::Shard& ServerLog::shardOfThisThread() {
    return shards_[std::hash<std::thread::id>{}(std::this_thread::get_id()) % SHARDS];
}

ServerLog::~ServerLog() {
    flush();
    if (file_) std::fclose(file_);
}

void ServerLog::writeLocked(const std::string& text) {
    if (text.empty()) return;
    std::FILE* out = file_ ? file_ : stderr;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

void ServerLog::flushLocked() {
    for (Shard& shard : shards_) {
        std::string taken;
        {
            std::lock_guard lock(shard.mutex);
            // Only the swap happens under the shard's lock, so a slow write holds up no thread
            // adding lines.
            taken.swap(shard.buffer);
        }
        writeLocked(taken);
    }
    writeLocked(events_.buffer);
    events_.buffer.clear();
}

namespace {
std::FILE* openAppending(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) ::close(fd);
    return f;
}
}  // namespace

bool ServerLog::openFile(const std::string& path) {
    // Opened before anything is changed, so a failure leaves the old output in use.
    std::FILE* f = openAppending(path);
    if (!f) return false;
    std::lock_guard lock(mutex_);
    flushLocked();
    if (file_) std::fclose(file_);
    file_ = f;
    path_ = path;
    return true;
}

bool ServerLog::reopen() {
    std::lock_guard lock(mutex_);
    flushLocked();
    if (path_.empty()) return true;
    std::FILE* f = openAppending(path_);
    if (!f) return false;  // keep writing to the old file rather than lose lines
    // openFile() sets path_ and file_ together, so a path means there is a file to close.
    std::fclose(file_);
    file_ = f;
    return true;
}

void ServerLog::line(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (sink_) {
        sink_(text);
        return;
    }
    // The access lines gathered so far go first: they happened before this event.
    append(events_, text);
    flushLocked();
}

void ServerLog::access(std::string_view text) {
    if (hasSink_.load(std::memory_order_acquire)) {
        std::lock_guard lock(mutex_);
        // Tested again under the lock: the sink may have been cleared since the flag was read.
        if (sink_) {
            sink_(text);
            return;
        }
    }
    Shard& shard = shardOfThisThread();
    std::string full;
    {
        std::lock_guard lock(shard.mutex);
        append(shard, text);
        if (shard.buffer.size() <= FLUSH_ABOVE) return;
        full.swap(shard.buffer);
    }
    std::lock_guard lock(mutex_);
    writeLocked(full);
}

void ServerLog::flush() {
    std::lock_guard lock(mutex_);
    flushLocked();
}

void ServerLog::setSink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
    hasSink_ = static_cast<bool>(sink_);
}

}  // namespace server
