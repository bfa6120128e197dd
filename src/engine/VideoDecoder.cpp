/*
 * Reads video files through FFmpeg in three ways: probing a clip, converting its sound to a WAV
 * file, and decoding its pictures on a background thread. All three open the file with openFile(),
 * pick a stream with openStream() and pump it through decodeStream(), which passes each decoded
 * frame to a callback. VideoDecoder turns the frames into RGBA and pushes them to a queue, then
 * publishes its outcome in error_, failed_ and done_.
 */
#include "engine/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {
namespace {

std::string avError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// The FFmpeg free functions take the address of a pointer so they can null it. Passing the address
// of the parameter is enough, since unique_ptr drops its own copy.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

Format openFile(const std::string& file, std::string& error) {
    // This level is global to the process, not tied to this file.
    av_log_set_level(AV_LOG_FATAL);  // failures reach our own log with their reason
    AVFormatContext* raw = nullptr;
    if (int rc = avformat_open_input(&raw, file.c_str(), nullptr, nullptr); rc < 0) {
        error = "cannot open " + file + ": " + avError(rc);
        return nullptr;
    }
    // Ownership starts only here: avformat_open_input frees the context itself when it fails.
    Format f(raw);
    if (int rc = avformat_find_stream_info(f.get(), nullptr); rc < 0) {
        error = "no stream information in " + file + ": " + avError(rc);
        return nullptr;
    }
    return f;
}

Codec openStream(AVFormatContext* f, AVMediaType type, int& index, std::string& error) {
    const AVCodec* decoder = nullptr;
    index = av_find_best_stream(f, type, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) {
        error = std::string("no ") + av_get_media_type_string(type) + " stream";
        return nullptr;
    }
    Codec c(avcodec_alloc_context3(decoder));
    // The stream's parameters, such as the codec's setup data, must be in the context before
    // avcodec_open2; the thread count also takes effect only if set before it.
    avcodec_parameters_to_context(c.get(), f->streams[index]->codecpar);
    c->thread_count = 1;  // one core at most: the game runs beside it
    if (int rc = avcodec_open2(c.get(), decoder, nullptr); rc < 0) {
        error = "cannot open the decoder: " + avError(rc);
        return nullptr;
    }
    return c;
}

// Feeds packets of one stream to its decoder and hands each decoded frame to `use`
// (returning false stops). Returns "" at the end of the file, else the failure.
template <class Use>
std::string decodeStream(AVFormatContext* f, AVCodecContext* c, int stream, const std::atomic<bool>* stop, Use&& use) {
    Packet packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    // Takes out every frame the decoder has ready. Returns 0 when it wants more input or is
    // finished, 1 when the callback asked to stop, and a negative FFmpeg code on failure.
    auto drain = [&]() -> int {
        for (;;) {
            int rc = avcodec_receive_frame(c, frame.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
            if (rc < 0) return rc;
            if (!use(frame.get())) return 1;
            av_frame_unref(frame.get());
        }
    };
    for (;;) {
        // Checked once per packet. A stop gives the same "" as the end of the file, so the caller
        // has to look at its own flag to tell them apart.
        if (stop && stop->load()) return "";
        int rc = av_read_frame(f, packet.get());
        if (rc == AVERROR_EOF) break;
        if (rc < 0) return "read failed: " + avError(rc);
        if (packet->stream_index == stream) {
            rc = avcodec_send_packet(c, packet.get());
            // Released before the result is checked, so that no return path leaves the packet
            // holding data.
            av_packet_unref(packet.get());
            if (rc < 0 && rc != AVERROR(EAGAIN)) return "decode failed: " + avError(rc);
            rc = drain();
            if (rc < 0) return "decode failed: " + avError(rc);
            if (rc == 1) return "";
        } else {
            av_packet_unref(packet.get());
        }
    }
    // A null packet puts the decoder into draining mode. Decoders hold back frames to reorder
    // them, and without this the last pictures of a clip would be lost.
    avcodec_send_packet(c, nullptr);
    if (int rc = drain(); rc < 0) return "decode failed: " + avError(rc);
    return "";
}

double seconds(int64_t pts, AVRational base) {
    // A missing timestamp counts as 0. In a time base of 1/90000 a pts of 9000 is 0.1 s.
    return pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts) * av_q2d(base);
}

}  // namespace

bool videoDecodingAvailable() { return true; }

VideoInfo probeVideo(const std::string& file) {
    VideoInfo info;
    Format f = openFile(file, info.error);
    if (!f) return info;
    int stream = -1;
    Codec c = openStream(f.get(), AVMEDIA_TYPE_VIDEO, stream, info.error);
    if (!c) return info;
    AVStream* s = f->streams[stream];
    info.width = c->width;
    info.height = c->height;
    AVRational rate = av_guess_frame_rate(f.get(), s, nullptr);
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    // The container's duration is in AV_TIME_BASE units, the stream's in its own time base, hence
    // the two conversions.
    if (f->duration > 0) info.duration = static_cast<double>(f->duration) / AV_TIME_BASE;
    else if (s->duration > 0) info.duration = seconds(s->duration, s->time_base);
    info.hasAudio = av_find_best_stream(f.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    bool gotPicture = false;
    // Decodes up to the first picture and stops there: a readable header alone does not prove that
    // the codec can handle the data.
    std::string err = decodeStream(f.get(), c.get(), stream, nullptr, [&](AVFrame*) {
        gotPicture = true;
        return false;
    });
    if (!gotPicture) {
        // An empty err means the file was read to its end without a picture.
        info.error = err.empty() ? "no picture in " + file : err;
        return info;
    }
    if (info.width <= 0 || info.height <= 0 || info.duration <= 0) {
        info.error = "no picture size or duration in " + file;
        return info;
    }
    info.ok = true;
    return info;
}

bool extractAudioToWav(const std::string& file, const std::string& wavFile, std::string& error) {
    Format f = openFile(file, error);
    if (!f) return false;
    int stream = -1;
    Codec c = openStream(f.get(), AVMEDIA_TYPE_AUDIO, stream, error);
    if (!c) return false;
    constexpr int RATE = 44100;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, RATE, &c->ch_layout, c->sample_fmt, c->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        error = "cannot convert the sound of " + file;
        return false;
    }
    // The whole sound is collected first because the WAV header, written ahead of the samples,
    // needs the total size.
    std::vector<int16_t> pcm;
    std::string err = decodeStream(f.get(), c.get(), stream, nullptr, [&](AVFrame* frame) {
        // An upper bound, as the resampler may hold samples back. The buffer grows to it and is
        // then cut to what was really written, two values per stereo sample: if room is 1000 and
        // got is 941, 1882 values stay.
        const int room = swr_get_out_samples(swr, frame->nb_samples);
        const size_t at = pcm.size();
        pcm.resize(at + static_cast<size_t>(room) * 2);
        uint8_t* out = reinterpret_cast<uint8_t*>(pcm.data() + at);
        const int got = swr_convert(swr, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        pcm.resize(at + static_cast<size_t>(got > 0 ? got : 0) * 2);
        return true;
    });
    // Freed ahead of the error check so both outcomes release it.
    swr_free(&swr);
    if (!err.empty()) {
        error = err;
        return false;
    }
    FILE* out = std::fopen(wavFile.c_str(), "wb");
    if (!out) {
        error = "cannot write " + wavFile;
        return false;
    }
    // Values go out in the host's byte order, which matches WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, out); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, out); };
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, out);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, out);
    // Chunk length 16, PCM, 2 channels, sample rate, bytes per second (44100 * 4 = 176400), 4
    // bytes per stereo sample, 16 bits per value.
    u32(16), u16(1), u16(2), u32(RATE), u32(RATE * 4), u16(4), u16(16);
    std::fwrite("data", 1, 4, out);
    u32(bytes);
    std::fwrite(pcm.data(), 2, pcm.size(), out);
    const bool ok = std::fclose(out) == 0;
    if (!ok) error = "cannot write " + wavFile;
    return ok;
}

// The thread starts during construction and members are initialised in declaration order, so
// thread_ has to be declared after everything run() uses.
VideoDecoder::VideoDecoder(std::string file, VideoFrameQueue& queue)
    : file_(std::move(file)), queue_(queue), thread_([this] { run(); }) {}

VideoDecoder::~VideoDecoder() {
    // The flag and the closed queue must both come before the join, which waits until run() has
    // returned.
    stop_ = true;
    queue_.close();
    if (thread_.joinable()) thread_.join();
}

void VideoDecoder::run() {
    std::string error;
    Format f = openFile(file_, error);
    int stream = -1;
    Codec c = f ? openStream(f.get(), AVMEDIA_TYPE_VIDEO, stream, error) : nullptr;
    if (!c) {
        error_ = error;
        failed_ = true;
        done_ = true;
        return;
    }
    const AVRational base = f->streams[stream]->time_base;
    // 0 means the header gives no length, which turns off the length check at the end. With a
    // length of 10 s, a last picture at 8.5 s is reported as cut off and one at 9.2 s passes.
    const double duration = f->duration > 0 ? static_cast<double>(f->duration) / AV_TIME_BASE : 0;
    SwsContext* sws = nullptr;
    error = decodeStream(f.get(), c.get(), stream, &stop_, [&](AVFrame* frame) {
        // Reuses the scaler while size and format stay the same and replaces it when they change
        // mid-stream.
        sws = sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return false;
        VideoFrame out;
        out.width = frame->width;
        out.height = frame->height;
        out.pts = seconds(frame->best_effort_timestamp, base);
        // The scaler's vector code writes a little past the last row.
        out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4 + 64);
        uint8_t* dst[1] = {out.rgba.data()};
        // Rows are packed without padding, but the buffer is 64 bytes longer than the picture, so
        // take the picture's extent from width and height, not from rgba.size().
        int dstStride[1] = {out.width * 4};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
        // Kept aside because out is moved into the queue; lastPts_ and frames_ then count only
        // pictures the queue accepted.
        const double pts = out.pts;
        if (!queue_.push(std::move(out))) return false;
        lastPts_ = pts;
        ++frames_;
        return true;
    });
    sws_freeContext(sws);
    // A cut-off file reads to a clean end of file long before the length its header gives.
    if (error.empty() && !stop_ && (frames_ == 0 || (duration > 0 && lastPts_ < duration - 1.0)))
        error = "the clip ends at " + std::to_string(lastPts_.load()) + " s of " + std::to_string(duration) + " s";
    // done_ is set last, once error_ and failed_ have their final values; keep that order for
    // readers on other threads. Being stopped is not a failure.
    error_ = error;
    failed_ = !error.empty() && !stop_;
    done_ = true;
}

}  // namespace engine
