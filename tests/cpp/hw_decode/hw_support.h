// Test support for the hardware decoders: a file's video packets, its
// software-decoded pictures, a native image that counts its callbacks and a
// hardware decoder on that image's window.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/hwcontext.h>
}

#include "vdec_standin/video_decoder_standin.h"

namespace ZMedia::test {

using standin::vdec::Picture;

// Every video packet of a file, as the demuxer gives them.
struct VideoPackets {
    explicit VideoPackets(const std::string &path);
    VideoPackets(const VideoPackets &other);
    ~VideoPackets();
    VideoPackets &operator=(const VideoPackets &) = delete;

    AVCodecParameters *parameters = nullptr;
    AVRational time_base{1, 1};
    std::vector<AVPacket *> packets;
};

// Decodes the packets with the software decoder, one thread, handing over
// every frame in output order.
void decode_in_software(const VideoPackets &media, const std::function<void(const AVFrame *)> &on_frame);
// The software decoder's frames of the packets, as the stand-in renders them.
std::vector<Picture> software_pictures(const VideoPackets &media);

// A native image whose frame-available callbacks are counted.
class TestImage {
public:
    TestImage();
    ~TestImage();
    TestImage(const TestImage &) = delete;
    TestImage &operator=(const TestImage &) = delete;

    OH_NativeImage *image() { return image_; }
    OHNativeWindow *window();
    // True once at least `count` callbacks came.
    bool wait_callbacks(int64_t count, int timeout_ms = 10000);
    int64_t callbacks();

private:
    static void on_frame_available(void *context);

    OH_NativeImage *image_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    int64_t callbacks_ = 0;
};

// "h264_oh" or "hevc_oh" for the packets' codec, rendering onto `window`.
class HwDecoder {
public:
    HwDecoder(const VideoPackets &media, OHNativeWindow *window, AVDictionary **options = nullptr);
    ~HwDecoder();
    HwDecoder(const HwDecoder &) = delete;
    HwDecoder &operator=(const HwDecoder &) = delete;

    int open_result() const { return open_result_; }
    AVCodecContext *context() { return context_; }
    // Sends every packet from `first` on, then the end of stream, handing each
    // frame to on_frame (which keeps or unreferences it). Returns the last
    // receive result: AVERROR_EOF after a complete drain.
    int decode(const VideoPackets &media, const std::function<void(AVFrame *)> &on_frame, size_t first = 0);
    // Sends packets [first, last) without draining; frames go to on_frame.
    int feed(const VideoPackets &media, size_t first, size_t last, const std::function<void(AVFrame *)> &on_frame);
    // Closes the codec; frames still held keep its session.
    void close();

private:
    int receive_all(const std::function<void(AVFrame *)> &on_frame, bool draining);

    AVCodecContext *context_ = nullptr;
    AVBufferRef *device_ = nullptr;
    int open_result_ = -1;
};

// Renders the frame's picture and returns what reached the image.
Picture render(AVFrame *frame, OH_NativeImage *image);

// Hardware pictures of the whole file, in output order.
std::vector<Picture> hardware_pictures(const VideoPackets &media, TestImage &image);

}  // namespace ZMedia::test
