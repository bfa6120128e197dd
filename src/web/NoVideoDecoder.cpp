// The page has no FFmpeg: it plays no house clip, and says so to whoever asks.
#include "engine/VideoDecoder.h"

namespace engine {
namespace {
const char* NO_VIDEO = "this build decodes no video";
}  // namespace

bool videoDecodingAvailable() { return false; }

VideoInfo probeVideo(const std::string&) {
    VideoInfo info;
    info.error = NO_VIDEO;
    return info;
}

bool extractAudioToWav(const std::string&, const std::string&, std::string& error) {
    error = NO_VIDEO;
    return false;
}

VideoDecoder::VideoDecoder(std::string file, VideoFrameQueue& queue) : file_(std::move(file)), queue_(queue) {
    error_ = NO_VIDEO;
    failed_ = true;
    done_ = true;
    queue_.close();
}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::run() {}

}  // namespace engine
