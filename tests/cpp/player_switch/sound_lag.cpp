/*
 * Measures how far played sound sits from its source by locating short windows of it in a decoded
 * reference. decode_reference runs FFmpeg's demuxer, decoder and resampler to produce that
 * reference. sound_lags finds where the played sound begins, estimates the sweep's frequency there
 * to guess the first place, then has best_place score the candidates around it with match. A place
 * once found centres the next, narrower search, so the windows depend on being walked in order.
 */
#include "sound_lag.h"

#include <cmath>
#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace ZMedia::test {

namespace {

constexpr int WINDOW_MS = 50;
// Around the frequency's estimate for the first window, around the last lag for the others.
constexpr int FIRST_SEARCH_MS = 60;
constexpr int NEXT_SEARCH_MS = 30;
// A decoder started mid-stream gets its first frames wrong (no overlap yet).
constexpr int PRIMING_MS = 200;
// A window counts as found when it matches the reference this well (1 = the same).
constexpr double MATCH = 0.9;

// Normalised correlation of `length` mono samples (channel 0) at two places.
double match(const std::vector<int16_t> &a, size_t at_a, const std::vector<int16_t> &b, size_t at_b, size_t length,
             int channels) {
    // Dividing by both energies makes the score independent of volume: the same wave at half the
    // level still gives 1, an inverted one -1. The caller must keep `length` samples available
    // from both places.
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < length; ++i) {
        double x = a[(at_a + i) * channels];
        double y = b[(at_b + i) * channels];
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    // Silence has no energy: 0 avoids the division by zero and stays under MATCH, so a silent
    // window is never found.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The best place of the window within [from, to) of the reference, -1 when none matches.
long best_place(const std::vector<int16_t> &played, size_t at, const std::vector<int16_t> &reference, long from,
                long to, size_t length, int channels) {
    long frames = static_cast<long>(reference.size() / channels);
    long best = -1;
    double best_match = MATCH;
    // The upper bound keeps the window inside the reference. With a reference shorter than the
    // window it is negative and the loop does not run.
    for (long place = std::max(0L, from); place < std::min(to, frames - static_cast<long>(length)); ++place) {
        double m = match(played, at, reference, static_cast<size_t>(place), length, channels);
        if (m > best_match) {
            best_match = m;
            best = place;
        }
    }
    return best;
}

}  // namespace

std::vector<int16_t> decode_reference(const std::string &file, int sample_rate, int channels) {
    std::vector<int16_t> out;
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0)
        return out;
    const AVCodec *codec = nullptr;
    // A failure here becomes index -1, which leaves the context null and falls through to the
    // shared clean-up; the FFmpeg free calls there accept null pointers.
    int index = avformat_find_stream_info(format, nullptr) < 0
                    ? -1
                    : av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    AVCodecContext *context = index < 0 ? nullptr : avcodec_alloc_context3(codec);
    SwrContext *convert = nullptr;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    // The order matters: the codec needs the stream's parameters before it opens, and the
    // resampler reads its input format from the opened context.
    if (context && avcodec_parameters_to_context(context, format->streams[index]->codecpar) >= 0 &&
        avcodec_open2(context, codec, nullptr) >= 0 &&
        swr_alloc_set_opts2(&convert, &layout, AV_SAMPLE_FMT_S16, sample_rate, &context->ch_layout,
                            context->sample_fmt, context->sample_rate, 0, nullptr) >= 0 &&
        swr_init(convert) >= 0) {
        AVPacket *packet = av_packet_alloc();
        AVFrame *frame = av_frame_alloc();
        auto drain = [&] {
            while (avcodec_receive_frame(context, frame) == 0) {
                // This is an upper bound that includes samples the resampler still holds, so the
                // buffer grows by it and shrinks to what was made. A failed conversion counts as 0
                // samples.
                int room = swr_get_out_samples(convert, frame->nb_samples);
                size_t at = out.size();
                out.resize(at + static_cast<size_t>(room) * channels);
                uint8_t *target = reinterpret_cast<uint8_t *>(out.data() + at);
                int made = swr_convert(convert, &target, room, const_cast<const uint8_t **>(frame->extended_data),
                                       frame->nb_samples);
                out.resize(at + static_cast<size_t>(std::max(made, 0)) * channels);
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0)
                drain();
            av_packet_unref(packet);
        }
        // A null packet makes the decoder give out the frames it still holds.
        avcodec_send_packet(context, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    swr_free(&convert);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return out;
}

std::vector<double> sound_lags(const std::vector<int16_t> &played, const std::vector<int16_t> &reference,
                               int sample_rate, int channels, const Sweep &sweep, int step_ms) {
    std::vector<double> lags;
    const size_t length = static_cast<size_t>(sample_rate * WINDOW_MS / 1000);
    // The step must come to at least one sample, since the loop below advances by it.
    const size_t step = static_cast<size_t>(sample_rate * step_ms / 1000);
    const size_t frames = played.size() / channels;
    size_t at = 0;
    while (at < frames && std::abs(played[at * channels]) < 4000)
        ++at;
    at += static_cast<size_t>(sample_rate * PRIMING_MS / 1000);
    // A short window of a slow sweep looks alike a few periods on: the first
    // one is placed by the sweep's frequency, counted over a longer stretch.
    const size_t stretch = static_cast<size_t>(sample_rate / 5);
    if (at + stretch > frames)
        return lags;
    int crossings = 0;
    // A sine changes sign twice per period, so 200 changes in the 0.2 s stretch give 200 / 2 / 0.2
    // = 500 Hz.
    for (size_t i = at + 1; i < at + stretch; ++i)
        crossings += (played[(i - 1) * channels] < 0) != (played[i * channels] < 0);
    double frequency = crossings / 2.0 / 0.2;
    // The average frequency of a linear sweep is the one at the middle of the stretch, hence the
    // 0.1 s taken off to reach its start. With a sweep from 200 Hz at 100 Hz per second, 500 Hz
    // puts the middle at 3.0 s and the window at 2.9 s, sample 139200 at 48 kHz.
    double middle_s = (frequency - sweep.start_hz) / sweep.hz_per_second;
    long expected = static_cast<long>((middle_s - 0.1) * sample_rate);
    long search = sample_rate * FIRST_SEARCH_MS / 1000;
    for (; at + length <= frames; at += step) {
        long place = best_place(played, at, reference, expected - search, expected + search, length, channels);
        if (place < 0)
            break;
        // Positive when the window lies later in the reference than in the played sound.
        lags.push_back(double(place - static_cast<long>(at)) * 1000.0 / sample_rate);
        expected = place + static_cast<long>(step);
        search = sample_rate * NEXT_SEARCH_MS / 1000;
    }
    return lags;
}

}  // namespace ZMedia::test
