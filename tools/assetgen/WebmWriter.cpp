/*
 * Encodes a clip by asking its draw callback for one picture at a time, converting it from BGRA to
 * YUV 4:2:0 for the VP8 encoder, and cutting the sound into chunks for the Vorbis encoder. Both
 * encoders pass their packets to one muxer through encode(). The order of calls matters: codecs
 * are opened and their parameters copied before the header is written, and both encoders are
 * drained before the trailer. The result gets its final name after the trailer is written and the
 * file closed, so a failed encode leaves an earlier result in place.
 */
#include "WebmWriter.h"

#include "Canvas.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr int AUDIO_RATE = 44100;

// FFmpeg signals failure with a negative code, while zero and positive values count as success.
// The what text becomes the prefix of the exception message.
void check(int rc, const char* what) {
    if (rc >= 0) return;
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, buf, sizeof buf);
    throw std::runtime_error(std::string(what) + ": " + buf);
}

// Owns the codec context but not the stream, which belongs to the muxer context and is freed with
// it. avcodec_free_context accepts a pointer to null, so unwinding before ctx is set does no harm.
struct Encoder {
    AVCodecContext* ctx = nullptr;
    AVStream* stream = nullptr;
    ~Encoder() { avcodec_free_context(&ctx); }
};

// Sends one frame (null: the end) and writes every packet the encoder gives back.
void encode(AVFormatContext* out, Encoder& e, AVFrame* frame) {
    check(avcodec_send_frame(e.ctx, frame), "encoding");
    AVPacket* pkt = av_packet_alloc();
    for (;;) {
        int rc = avcodec_receive_packet(e.ctx, pkt);
        // EAGAIN means the encoder wants another frame first, and EOF ends the drain after a null
        // frame. Both are normal ends of the loop, so they are tested before check() could throw
        // on them.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) break;
        check(rc, "encoding");
        // Packets carry ticks of the codec's time base, but writing the header may have given the
        // stream another one. WebM counts milliseconds, so at 30 fps picture 3 goes from 3 to 100.
        av_packet_rescale_ts(pkt, e.ctx->time_base, e.stream->time_base);
        pkt->stream_index = e.stream->index;
        rc = av_interleaved_write_frame(out, pkt);
        if (rc < 0) {
            av_packet_free(&pkt);
            check(rc, "writing");
        }
    }
    av_packet_free(&pkt);
}

}  // namespace

void writeWebm(const std::string& file, const WebmClip& clip) {
    ensureParentFolder(file);
    av_log_set_level(AV_LOG_ERROR);
    const std::string part = file + ".part.webm";
    AVFormatContext* out = nullptr;
    check(avformat_alloc_output_context2(&out, nullptr, "webm", part.c_str()), "webm muxer");
    // Runs on normal return and on exceptions. avio_closep clears pb, so the explicit close at the
    // end of writeWebm is not repeated here. Being declared before the encoders, it is destroyed
    // after them.
    struct OutCloser {
        AVFormatContext* f;
        ~OutCloser() {
            if (f && f->pb) avio_closep(&f->pb);
            avformat_free_context(f);
        }
    } closer{out};

    Encoder video;
    const AVCodec* vp8 = avcodec_find_encoder_by_name("libvpx");
    if (!vp8) throw std::runtime_error("no VP8 encoder in this FFmpeg");
    video.stream = avformat_new_stream(out, nullptr);
    video.ctx = avcodec_alloc_context3(vp8);
    video.ctx->width = clip.width;
    video.ctx->height = clip.height;
    video.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per picture, which lets the frame index serve directly as pts.
    video.ctx->time_base = {1, clip.fps};
    video.ctx->framerate = {clip.fps, 1};
    video.ctx->bit_rate = clip.bitRate;
    video.ctx->gop_size = clip.fps * 2;
    video.ctx->thread_count = 2;
    av_opt_set(video.ctx->priv_data, "deadline", "good", 0);
    av_opt_set_int(video.ctx->priv_data, "cpu-used", 4, 0);
    // Asks for the codec headers in extradata, for the container header, instead of in the
    // packets. It must be set before avcodec_open2.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) video.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(video.ctx, vp8, nullptr), "VP8 encoder");
    check(avcodec_parameters_from_context(video.stream->codecpar, video.ctx), "VP8 parameters");
    video.stream->time_base = video.ctx->time_base;

    Encoder audio;
    const AVCodec* vorbis = avcodec_find_encoder_by_name("libvorbis");
    if (!vorbis) throw std::runtime_error("no Vorbis encoder in this FFmpeg");
    audio.stream = avformat_new_stream(out, nullptr);
    audio.ctx = avcodec_alloc_context3(vorbis);
    audio.ctx->sample_rate = AUDIO_RATE;
    audio.ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio.ctx->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    audio.ctx->bit_rate = 96'000;
    audio.ctx->time_base = {1, AUDIO_RATE};
    if (out->oformat->flags & AVFMT_GLOBALHEADER) audio.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(audio.ctx, vorbis, nullptr), "Vorbis encoder");
    check(avcodec_parameters_from_context(audio.stream->codecpar, audio.ctx), "Vorbis parameters");
    audio.stream->time_base = audio.ctx->time_base;

    check(avio_open(&out->pb, part.c_str(), AVIO_FLAG_WRITE), "opening the file");
    check(avformat_write_header(out, nullptr), "webm header");

    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = clip.width;
    picture->height = clip.height;
    check(av_frame_get_buffer(picture, 0), "picture buffer");
    AVFrame* samples = av_frame_alloc();
    // A frame_size of 0 means the encoder accepts any chunk length.
    const int chunk = audio.ctx->frame_size > 0 ? audio.ctx->frame_size : 1024;
    samples->format = AV_SAMPLE_FMT_FLTP;
    samples->nb_samples = chunk;
    samples->sample_rate = AUDIO_RATE;
    av_channel_layout_copy(&samples->ch_layout, &audio.ctx->ch_layout);
    check(av_frame_get_buffer(samples, 0), "sound buffer");

    SwsContext* sws = sws_getContext(clip.width, clip.height, AV_PIX_FMT_BGRA, clip.width, clip.height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<uint8_t> bgra(static_cast<size_t>(clip.width) * clip.height * 4);
    // The product is taken in 64 bits because frames * 44100 overflows an int from 48,696 frames
    // on. For example, 90 frames at 30 fps give 132,300 samples.
    const int totalSamples = static_cast<int>(static_cast<long long>(clip.frames) * AUDIO_RATE / clip.fps);
    int soundAt = 0;
    // Sends whole chunks until sampleEnd is reached, so it may run past it: with chunks of 1024, a
    // target of 1470 stops at 2048. Only the end of the track shortens a chunk.
    auto soundUpTo = [&](int sampleEnd) {
        while (soundAt < sampleEnd) {
            const int n = std::min(chunk, totalSamples - soundAt);
            // The encoder may still hold a reference to the last buffer, so a shared one is
            // replaced before it is overwritten.
            check(av_frame_make_writable(samples), "sound buffer");
            samples->nb_samples = n;
            for (int ch = 0; ch < 2; ++ch) {
                float* d = reinterpret_cast<float*>(samples->data[ch]);
                for (int i = 0; i < n; ++i) {
                    const size_t k = static_cast<size_t>(soundAt + i);
                    // The mono sample goes to both channels. Sound shorter than the pictures is
                    // padded with silence, and longer sound is cut at totalSamples.
                    d[i] = k < clip.sound.size() ? clip.sound[k] : 0.0f;
                }
            }
            samples->pts = soundAt;
            encode(out, audio, samples);
            soundAt += n;
        }
    };
    try {
        for (int i = 0; i < clip.frames; ++i) {
            std::fill(bgra.begin(), bgra.end(), 0);
            clip.draw(i, bgra.data(), clip.width * 4);
            check(av_frame_make_writable(picture), "picture buffer");
            const uint8_t* src[1] = {bgra.data()};
            const int srcStride[1] = {clip.width * 4};
            sws_scale(sws, src, srcStride, 0, clip.height, picture->data, picture->linesize);
            picture->pts = i;
            encode(out, video, picture);
            // Sound follows each picture up to that picture's end, 1470 samples apiece at 30 fps,
            // so the muxer has little to buffer while interleaving.
            soundUpTo(std::min(totalSamples, static_cast<int>(static_cast<long long>(i + 1) * AUDIO_RATE / clip.fps)));
        }
        soundUpTo(totalSamples);
        encode(out, video, nullptr);
        encode(out, audio, nullptr);
        check(av_write_trailer(out), "webm trailer");
    } catch (...) {
        sws_freeContext(sws);
        av_frame_free(&picture);
        av_frame_free(&samples);
        throw;
    }
    sws_freeContext(sws);
    av_frame_free(&picture);
    av_frame_free(&samples);
    // Closing flushes the last bytes, so the rename exposes a complete file.
    avio_closep(&out->pb);
    std::filesystem::rename(part, file);
}

}  // namespace assetgen
