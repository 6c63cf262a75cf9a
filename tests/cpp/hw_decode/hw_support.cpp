/*
 * Decodes one file in software and through the hardware decoder, so that tests can compare the
 * pictures. VideoPackets demuxes once and owns the packets both decoders are fed from. HwDecoder
 * opens on a TestImage's window; its frames carry a handle to an output buffer, not pixels, so a
 * picture can be compared only after render has sent that buffer to the image and read it back.
 * Both paths alternate sending and receiving and end with a null packet, which drains the decoder.
 */
#include "hw_support.h"

#include <chrono>
#include <cstdio>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/oh_video_decoder.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace ZMedia::test {

// A file that cannot be used leaves parameters null and packets empty, next to the recorded
// failure. avformat_open_input frees the context itself when it fails, so only the later exit
// closes it.
VideoPackets::VideoPackets(const std::string &path) {
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << path;
        return;
    }
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        ADD_FAILURE() << "no video in " << path;
        avformat_close_input(&format);
        return;
    }
    parameters = avcodec_parameters_alloc();
    avcodec_parameters_copy(parameters, format->streams[index]->codecpar);
    time_base = format->streams[index]->time_base;
    AVPacket *packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        // The clone holds its own reference to the payload, so it survives the unref below. That
        // unref runs for other streams' packets too, since one packet object serves every read.
        if (packet->stream_index == index)
            packets.push_back(av_packet_clone(packet));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
}

VideoPackets::VideoPackets(const VideoPackets &other) : time_base(other.time_base) {
    parameters = avcodec_parameters_alloc();
    avcodec_parameters_copy(parameters, other.parameters);
    for (const AVPacket *packet : other.packets) packets.push_back(av_packet_clone(packet));
}

VideoPackets::~VideoPackets() {
    for (AVPacket *&packet : packets) av_packet_free(&packet);
    avcodec_parameters_free(&parameters);
}

void decode_in_software(const VideoPackets &media, const std::function<void(const AVFrame *)> &on_frame) {
    const AVCodec *codec =
        avcodec_find_decoder_by_name(media.parameters->codec_id == AV_CODEC_ID_HEVC ? "hevc" : "h264");
    AVCodecContext *context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, media.parameters);
    context->pkt_timebase = media.time_base;
    context->thread_count = 1;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        ADD_FAILURE() << "software decoder did not open";
        avcodec_free_context(&context);
        return;
    }
    AVFrame *frame = av_frame_alloc();
    // The frame is lent: it is unreferenced as soon as on_frame returns. Receiving until an error
    // also leaves the decoder ready to take the next packet.
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) >= 0) {
            on_frame(frame);
            av_frame_unref(frame);
        }
    };
    for (const AVPacket *packet : media.packets) {
        avcodec_send_packet(context, packet);
        drain();
    }
    // The null packet releases the pictures held back for reordering; without it a stream with
    // B-frames would lose its last ones.
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    avcodec_free_context(&context);
}

std::vector<Picture> software_pictures(const VideoPackets &media) {
    std::vector<Picture> pictures;
    decode_in_software(media, [&](const AVFrame *frame) { pictures.push_back(standin::vdec::to_picture(frame)); });
    return pictures;
}

TestImage::TestImage() : image_(OH_NativeImage_Create(0xFFFFFFFFu, 0x8D65)) {
    OH_NativeImage_SetOnFrameAvailableListener(image_, {this, &TestImage::on_frame_available});
}

TestImage::~TestImage() { OH_NativeImage_Destroy(&image_); }

OHNativeWindow *TestImage::window() { return OH_NativeImage_AcquireNativeWindow(image_); }

void TestImage::on_frame_available(void *context) {
    auto *self = static_cast<TestImage *>(context);
    std::lock_guard<std::mutex> lock(self->mutex_);
    ++self->callbacks_;
    self->arrived_.notify_all();
}

// The count never goes down, so callbacks that came before the call count too. False means the
// time ran out.
bool TestImage::wait_callbacks(int64_t count, int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return callbacks_ >= count; });
}

int64_t TestImage::callbacks() {
    std::lock_guard<std::mutex> lock(mutex_);
    return callbacks_;
}

HwDecoder::HwDecoder(const VideoPackets &media, OHNativeWindow *window, AVDictionary **options) {
    const AVCodec *codec =
        avcodec_find_decoder_by_name(media.parameters->codec_id == AV_CODEC_ID_HEVC ? "hevc_oh" : "h264_oh");
    if (!codec) {
        ADD_FAILURE() << "no hardware decoder";
        return;
    }
    context_ = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context_, media.parameters);
    context_->pkt_timebase = media.time_base;
    char text[32];
    snprintf(text, sizeof(text), "%p", static_cast<void *>(window));
    AVDictionary *device_options = nullptr;
    av_dict_set(&device_options, "native_window", text, 0);
    // The codec context gets its own reference, released with it; device_ keeps the other until
    // close. Without a device the open still runs, and its result tells.
    if (av_hwdevice_ctx_create(&device_, AV_HWDEVICE_TYPE_OH, nullptr, device_options, 0) == 0)
        context_->hw_device_ctx = av_buffer_ref(device_);
    av_dict_free(&device_options);
    open_result_ = avcodec_open2(context_, codec, options);
}

HwDecoder::~HwDecoder() { close(); }

// Both calls null their pointer, so the destructor may follow an explicit close.
void HwDecoder::close() {
    avcodec_free_context(&context_);
    av_buffer_unref(&device_);
}

int HwDecoder::receive_all(const std::function<void(AVFrame *)> &on_frame, bool draining) {
    // A slow OS may answer EAGAIN while draining; a bounded number of tries.
    for (int tries = 0;;) {
        // Each round has a fresh frame, freed after the callback, so a callback that keeps one
        // must take its own reference.
        AVFrame *frame = av_frame_alloc();
        const int ret = avcodec_receive_frame(context_, frame);
        if (ret >= 0) {
            on_frame(frame);
            av_frame_free(&frame);
            continue;
        }
        av_frame_free(&frame);
        // Without draining, EAGAIN means more input is needed and is returned at once. While
        // draining, tries adds up over the whole call, not reset by frames in between, and the
        // twentieth EAGAIN is returned.
        if (ret == AVERROR(EAGAIN) && draining && ++tries < 20)
            continue;
        return ret;
    }
}

int HwDecoder::feed(const VideoPackets &media, size_t first, size_t last,
                    const std::function<void(AVFrame *)> &on_frame) {
    for (size_t i = first; i < last && i < media.packets.size(); ++i) {
        int ret;
        // A refused packet was not taken, so frames are received to make room and the same packet
        // is sent again. receive_all never returns success: EAGAIN is its normal end here, and
        // anything else, end of stream included, stops the feed.
        while ((ret = avcodec_send_packet(context_, media.packets[i])) == AVERROR(EAGAIN)) {
            const int received = receive_all(on_frame, false);
            if (received != AVERROR(EAGAIN))
                return received;
        }
        if (ret < 0)
            return ret;
        ret = receive_all(on_frame, false);
        if (ret != AVERROR(EAGAIN))
            return ret;
    }
    return 0;
}

int HwDecoder::decode(const VideoPackets &media, const std::function<void(AVFrame *)> &on_frame, size_t first) {
    const int ret = feed(media, first, media.packets.size(), on_frame);
    if (ret < 0)
        return ret;
    avcodec_send_packet(context_, nullptr);
    return receive_all(on_frame, true);
}

Picture render(AVFrame *frame, OH_NativeImage *image) {
    Picture picture;
    // A render call can return 0 without rendering, as for a frame from before a flush, so the
    // arrivals are compared as well: 4 before must be 5 after.
    const int64_t before = standin::vdec::arrivals(image);
    EXPECT_EQ(av_oh_video_decoder_render_output_buffer(frame->data[3]), 0);
    EXPECT_EQ(standin::vdec::arrivals(image), before + 1);
    standin::vdec::last_picture(image, &picture);
    return picture;
}

std::vector<Picture> hardware_pictures(const VideoPackets &media, TestImage &image) {
    std::vector<Picture> pictures;
    HwDecoder decoder(media, image.window());
    EXPECT_EQ(decoder.open_result(), 0);
    if (decoder.open_result() < 0)
        return pictures;
    // Rendering happens inside the callback, as receive_all frees the frame right after it.
    const int ret = decoder.decode(media, [&](AVFrame *frame) {
        EXPECT_EQ(frame->format, AV_PIX_FMT_OH);
        Picture picture = render(frame, image.image());
        picture.pts = frame->pts;
        EXPECT_EQ(picture.width, frame->width);
        EXPECT_EQ(picture.height, frame->height);
        pictures.push_back(std::move(picture));
    });
    EXPECT_EQ(ret, AVERROR_EOF);
    return pictures;
}

}  // namespace ZMedia::test
