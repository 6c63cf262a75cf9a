/*
 * Recovers the frame number drawn into a picture, starting from a compressed packet, an AVFrame or
 * a plain brightness function. A packet goes through decode, which opens a codec context when
 * needed and passes what it receives to the AVFrame overload; that one wraps the first plane for
 * the sampling overload. Failure comes back as -1 from each of them.
 */
#include "drawn_index.h"

#include "test_env.h"

namespace ZMedia::test {

namespace {

constexpr int CODE_BITS = 12;

}  // namespace

int read_drawn_index(int width, int height, const std::function<int(int, int)> &luma) {
    if (width < CODE_BITS || height < 8)
        return -1;
    int index = 0;
    for (int bit = 0; bit < CODE_BITS; ++bit) {
        // Samples the middle of a block, halfway down the top quarter. At width 240, bit 0 reads x
        // = 240 / 24 = 10 and bit 11 reads x = 23 * 240 / 24 = 230.
        int value = luma((2 * bit + 1) * width / (2 * CODE_BITS), height / 8);
        // Compression leaves blocks near black or white; anything else is no code.
        if (value > 64 && value < 192)
            return -1;
        if (value >= 192)
            index |= 1 << bit;
    }
    return index;
}

int read_drawn_index(const AVFrame *frame) {
    return read_drawn_index(frame->width, frame->height,
                            [frame](int x, int y) { return frame->data[0][y * frame->linesize[0] + x]; });
}

IndexDecoder::~IndexDecoder() {
    avcodec_free_context(&context_);
    av_frame_free(&frame_);
}

bool IndexDecoder::open(const AVCodecParameters *parameters) {
    avcodec_free_context(&context_);
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return false;
    context_ = avcodec_alloc_context3(codec);
    if (!context_ || avcodec_parameters_to_context(context_, parameters) < 0)
        return false;
    // One frame out per packet in: the fixtures have no B-frames.
    context_->thread_count = 1;
    context_->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (avcodec_open2(context_, codec, nullptr) < 0)
        return false;
    width_ = parameters->width;
    height_ = parameters->height;
    return true;
}

int IndexDecoder::decode(const AVPacket *packet, const AVCodecParameters *parameters) {
    if (!frame_)
        frame_ = av_frame_alloc();
    // Null parameters keep the decoder that is already open; with none open the call ends in -1.
    if (parameters && (!context_ || parameters->width != width_ || parameters->height != height_) &&
        !open(parameters))
        return -1;
    if (!context_ || avcodec_send_packet(context_, packet) < 0)
        return -1;
    int index = -1;
    // Receives until the decoder has nothing more, so if several frames come out the last one's
    // index is returned.
    while (avcodec_receive_frame(context_, frame_) == 0) {
        index = read_drawn_index(frame_);
        av_frame_unref(frame_);
    }
    return index;
}

std::string switch_fixture(int height, const std::string &extension) {
    return fixture("switch_" + std::to_string(height) + "." + extension);
}

}  // namespace ZMedia::test
