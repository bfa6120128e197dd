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
    /// At least width * height * 4 bytes, rows top to bottom, each pixel one native-endian
    /// 32-bit word 0xAARRGGBB (alpha 255): the layout window surfaces and GPUs take as it is.
    std::vector<uint8_t> argb;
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
    /// Gives a shown frame's pixels back for a later frame: a clip then allocates (and
    /// clears) its few buffers once instead of once per picture.
    void recycle(std::vector<uint8_t> pixels) {
        std::lock_guard lock(mutex_);
        if (!closed_ && spare_.size() < MAX_SPARE) spare_.push_back(std::move(pixels));
    }
    /// A buffer given back with recycle, else an empty one.
    std::vector<uint8_t> spareBuffer() {
        std::lock_guard lock(mutex_);
        if (spare_.empty()) return {};
        std::vector<uint8_t> b = std::move(spare_.back());
        spare_.pop_back();
        return b;
    }
    /// Wakes a waiting producer for good; later pushes are refused.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        frames_.clear();
        spare_.clear();
        room_.notify_all();
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return frames_.size();
    }
    size_t capacity() const { return capacity_; }

private:
    static constexpr size_t MAX_SPARE = 2;  // the decoder takes one per frame: a couple suffice
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<VideoFrame> frames_;
    std::vector<std::vector<uint8_t>> spare_;
    size_t capacity_;
    bool closed_ = false;
};

}  // namespace engine
