// Test controls of the video decoder and native image stand-ins: pool sizes,
// injected faults, the buffer ledger and the pictures that reached an image.
// Not part of the OS surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "native_image/native_image.h"
#include "video_decoder/native_avcodec_videodecoder.h"

struct AVFrame;

namespace ZMedia::standin::vdec {

struct Settings {
    int input_buffers = 8;
    int input_capacity = 1 << 20;  // bytes per input buffer
    int output_slots = 6;          // the decoder waits while all are held
    int callback_delay_ms = 0;     // before each decoder callback
};
// Applies to decoders created afterwards.
void configure(const Settings &settings);
Settings settings();

// The named C function (e.g. "OH_VideoDecoder_Start") answers `error` (null for
// functions returning a pointer, false for booleans) until reset().
void fail_call(const std::string &function, int32_t error);
// The n-th input buffer pushed (from 1, over every decoder) raises onError with
// `code` and the decoder stops decoding.
void raise_error_at_input(int64_t n, int32_t code);
// While on, no need-input callback is made; the held ones follow when it ends.
void withhold_inputs(bool on);
// Settings, faults and the ledger's counters back to their start.
void reset();

struct Ledger {
    int live_decoders = 0;
    int outputs_held = 0;     // handed to the user, not yet rendered or freed
    int64_t inputs_pushed = 0;
    int64_t renders = 0;
    int64_t frees = 0;
    int64_t rejected = 0;     // render, free or push of an index not held
    std::vector<std::vector<uint8_t>> codec_data;  // every codec-data buffer, in order
};
Ledger ledger();

// A picture as the decoder hands it to an image: RGBA, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    int64_t pts = 0;
    std::vector<uint8_t> rgba;
};
// The conversion the decoder applies to a decoded frame (the matrix and range
// of the player's YUV passes).
Picture to_picture(const AVFrame *frame);

// The newest picture that reached the image; false when none did.
bool last_picture(OH_NativeImage *image, Picture *picture);
int64_t arrivals(OH_NativeImage *image);
// Image callbacks: each waits `delay_ms`; the next `count` arrivals give none.
void set_image_callback_delay_ms(int delay_ms);
void withhold_image_callbacks(int count);

}  // namespace ZMedia::standin::vdec
