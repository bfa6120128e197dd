// Reading WebM clips with FFmpeg: a probe of a file's streams, its sound track written out
// as a WAV file for the mixer, and a decoder thread that fills a VideoFrameQueue with RGBA
// pictures.
#pragma once
#include "engine/VideoFrameQueue.h"

#include <atomic>
#include <string>
#include <thread>

namespace engine {

struct VideoInfo {
    bool ok = false;
    std::string error;  // why not, when !ok
    int width = 0, height = 0;
    double frameRate = 0;  // frames per second
    double duration = 0;   // seconds, from the container
    bool hasAudio = false;
};

/// False in a build that decodes no video (the browser's): nothing there offers a clip.
bool videoDecodingAvailable();

/// Opens the file, reads its stream headers and decodes its first picture.
VideoInfo probeVideo(const std::string& file);

/// Decodes the whole sound track to 16-bit stereo 44.1 kHz WAV; false (with a reason) when the
/// file has no sound or it cannot be decoded.
bool extractAudioToWav(const std::string& file, const std::string& wavFile, std::string& error);

class VideoDecoder {
public:
    /// Starts decoding `file` on a thread of its own into `queue`.
    VideoDecoder(std::string file, VideoFrameQueue& queue);
    /// Stops the thread (closing the queue) and waits for it.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// The thread has pushed its last frame.
    bool done() const { return done_.load(); }
    /// The file could not be read or decoded to its end; valid once done().
    bool failed() const { return failed_.load(); }
    /// The time of the last frame pushed (seconds).
    double lastPts() const { return lastPts_.load(); }
    int framesDecoded() const { return frames_.load(); }
    const std::string& error() const { return error_; }  // valid once done()

private:
    void run();
    std::string file_;
    VideoFrameQueue& queue_;
    std::atomic<bool> stop_{false}, done_{false}, failed_{false};
    std::atomic<double> lastPts_{0};
    std::atomic<int> frames_{0};
    std::string error_;
    std::thread thread_;
};

}  // namespace engine
