#pragma once

#include <cstdint>
#include <functional>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace ZMedia::test {

// The switch fixtures draw each frame's index as 12 blocks across the top
// quarter, white for a 1, lowest bit at the left. `luma(x, y)` gives the
// brightness 0-255 of one pixel; -1 when the picture is not such a frame.
int read_drawn_index(int width, int height, const std::function<int(int, int)> &luma);
int read_drawn_index(const AVFrame *frame);

// Decodes one video stream packet by packet, opening a decoder again whenever
// the parameters change (a new rendition).
class IndexDecoder {
public:
    IndexDecoder() = default;
    ~IndexDecoder();
    IndexDecoder(const IndexDecoder &) = delete;
    IndexDecoder &operator=(const IndexDecoder &) = delete;

    // The drawn index of the frame this packet gives, -1 when none.
    int decode(const AVPacket *packet, const AVCodecParameters *parameters);

private:
    bool open(const AVCodecParameters *parameters);

    AVCodecContext *context_ = nullptr;
    AVFrame *frame_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// Fixture names of the three renditions, by height.
std::string switch_fixture(int height, const std::string &extension = "mp4");

}  // namespace ZMedia::test
