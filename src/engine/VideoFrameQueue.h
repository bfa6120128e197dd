// The frames a decoder thread hands to the main thread. Bounded: the decoder waits while it is
// full, so a clip costs at most `capacity` frames of memory however long it is.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {

struct VideoFrame {
    double pts = 0;  // seconds from the clip's start
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // at least width * height * 4 bytes, rows top to bottom
};

class VideoFrameQueue {
public:
    explicit VideoFrameQueue(size_t capacity) : capacity_(capacity ? capacity : 1) {}

    /// Waits for room; false when the queue was closed meanwhile (the frame is dropped).
    bool push(VideoFrame frame) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return closed_ || frames_.size() < capacity_; });
        if (closed_) return false;
        frames_.push_back(std::move(frame));
        return true;
    }
    /// The oldest frame's time, without waiting.
    std::optional<double> frontPts() const {
        std::lock_guard lock(mutex_);
        if (frames_.empty()) return std::nullopt;
        return frames_.front().pts;
    }
    std::optional<VideoFrame> tryPop() {
        std::lock_guard lock(mutex_);
        if (frames_.empty()) return std::nullopt;
        VideoFrame f = std::move(frames_.front());
        frames_.pop_front();
        room_.notify_one();
        return f;
    }
    /// Wakes a waiting producer for good; later pushes are refused.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        frames_.clear();
        room_.notify_all();
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return frames_.size();
    }
    size_t capacity() const { return capacity_; }

private:
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<VideoFrame> frames_;
    size_t capacity_;
    bool closed_ = false;
};

}  // namespace engine
