// The pre-transform chain on frames decoded from real files and on frames
// made by hand: format conversion, tempo, flushing at the end, stale-frame
// filters, and two streams at once.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "capture_log.h"
#include "eventually.h"
#include "common/transform/audio_transform_params.h"
#include "file_frame_feeder.h"
#include "pcm_compare.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/pretransformer/sampling_audio_pre_transform_processor.h"
#include "module/pretransformer/sound_touch_audio_pre_transform_processor.h"
#include "test_audio_decoder.h"
#include "test_env.h"
#include "thread_switches.h"

using namespace ZMedia;
using namespace ZMedia::test;

namespace {

const char *SOUND_TOUCH = SoundTouchAudioPreTransformProcessor::NAME;

// What one output stream delivered. pcm joins the interleaved samples of the data blocks;
// positions and block_samples run in parallel, one entry per data block. Channels, rate and format
// are those of the last one.
struct Output {
    std::vector<int16_t> pcm;
    std::vector<long> positions;  // of the data blocks
    std::vector<int> block_samples;
    int channels = 0;
    int rate = 0;
    AVSampleFormat format = AV_SAMPLE_FMT_NONE;
    bool ended = false;
    bool start_marker = false;
    // Samples per channel. Before the first data block channels is 0, and the check avoids
    // dividing by it.
    long samples() const { return channels ? static_cast<long>(pcm.size()) / channels : 0; }
};

// Reads one output queue until its end marker (or `idle` without a block).
Output collect(PreTransformer &pre, int stream, std::chrono::milliseconds idle = std::chrono::milliseconds(3000)) {
    Output out;
    AudioPreTransformComponentInfo *key = pre.get_audio_tansformer_component_info(stream);
    WrapperReader<AudioPreTransformFrameWrapper> *reader = pre.create_audio_frame_reader(key);
    EXPECT_NE(reader, nullptr);
    if (!reader) {
        return out;
    }
    // The limit counts from the last block, not from the start, so a long stream may take longer
    // than `idle` as long as blocks keep coming. If it runs out, `ended` stays false and the
    // callers' assertions fail.
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - last < idle) {
        AudioPreTransformFrameWrapper *b = reader->read(20);
        if (!b) {
            continue;
        }
        last = std::chrono::steady_clock::now();
        if (b->wrapper_flag() == WRAPPER_FLAG_START) {
            out.start_marker = true;
        } else if (b->wrapper_flag() == WRAPPER_FLAG_END) {
            out.ended = true;
            // The break skips the recycle at the end of the loop, so the end marker is given back
            // here. Each block has to go back, or the chain runs out of free ones and stalls.
            reader->recycle(b);
            break;
        } else {
            out.channels = b->channel_count();
            out.rate = b->sample_rate();
            out.format = b->sample_format();
            out.positions.push_back(b->position());
            out.block_samples.push_back(b->sample_count());
            auto *s = reinterpret_cast<const int16_t *>(b->data());
            // size() is in bytes for all channels, so half of it is the number of S16 values. They
            // are copied before the block is recycled and may be filled again.
            out.pcm.insert(out.pcm.end(), s, s + b->size() / 2);
        }
        reader->recycle(b);
    }
    pre.recycle_audio_frame_reader(key, &reader);
    return out;
}

constexpr int TONE_AMPLITUDE = 8000;

// `samples` frames of a 1 kHz tone from frame `from` on, every channel alike.
std::vector<int16_t> tone(long from, int samples, int channels, int rate) {
    std::vector<int16_t> pcm(static_cast<size_t>(samples) * channels);
    for (int i = 0; i < samples; i++) {
        // The phase comes from the absolute frame number, so blocks made one after another join
        // without a jump. At 48 kHz a period is 48 frames.
        double v = TONE_AMPLITUDE * std::sin(2 * M_PI * 1000.0 * static_cast<double>(from + i) / rate);
        for (int c = 0; c < channels; c++) {
            pcm[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(std::lrint(v));
        }
    }
    return pcm;
}

class PreTransformerTest : public ::testing::Test {
protected:
    // The chain as the player builds it, unless a test builds its own.
    void make(int rate_type = 0, int channel_num = 0) {
        // Only builds the chain. Tests switch steps off or set the speed between this and begin(),
        // so that the first frame already meets the final setup.
        pre_ = std::make_unique<PreTransformer>(&log_);
        pre_->push_audio_transform_processor(new SamplingAudioPreTransformProcessor(&log_, rate_type, channel_num));
        pre_->push_audio_transform_processor(new SoundTouchAudioPreTransformProcessor(&log_));
    }
    // As a prepare does: the decoder, the parameters, then the tasks.
    void begin(TestAudioDecoder &decoder, int cache = 16) {
        // `cache` is how many output blocks can be out at once; with 4, the transform stops at the
        // fifth until a reader recycles one.
        pre_->set_decoder_operation(&decoder, cache);
        pre_->update_audio_transform_params(&params_);
        pre_->start();
    }
    void TearDown() override {
        // Tests that stop the chain themselves get here too, so stop() has to bear a second call.
        // pre_ is null if make() was never reached.
        if (pre_) {
            pre_->stop();
        }
    }

    CaptureLog log_;
    TestAudioDecoder decoder_{&log_};
    AudioTransformParams params_{&log_, AV_SAMPLE_FMT_S16, 1.0f};
    // Declared last, so it is destroyed before the decoder, the parameters and the log it points
    // to.
    std::unique_ptr<PreTransformer> pre_;
};

}  // namespace

TEST_F(PreTransformerTest, TempoChangesLengthAndKeepsPitch) {
    // A pool of 8 blocks: the tempo step holds none, so any speed plays through.
    for (float speed : {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f}) {
        SCOPED_TRACE(speed);
        TestAudioDecoder decoder(&log_);
        make();
        FileFrameFeeder feeder(&decoder, fixture("sine_1k_10s.wav"));
        params_.set_speed(speed);
        begin(decoder, 8);
        feeder.start();
        Output out = collect(*pre_, 0);
        feeder.join();
        ASSERT_TRUE(out.ended);
        EXPECT_TRUE(out.start_marker);
        // 480000 samples at 48 kHz become 1920000 at speed 0.25 and 30000 at 16.
        double expected = feeder.decoded_samples(0) / speed;
        // Within one block over 10 s: the largest frame, stretched at slow speeds.
        EXPECT_NEAR(out.samples(), expected, feeder.largest_frame(0) / std::min(speed, 1.0f));
        // At speed 16 only 30000 samples come out, so the window shrinks from 48000 to 15000.
        // Starting a quarter in, at 7500, it still ends inside the output.
        const long window = std::min<long>(48000, out.samples() / 2);
        EXPECT_NEAR(dominant_frequency(out.pcm, 2, 48000, out.samples() / 4, 900, 1100, window), 1000, 10);
        for (size_t i = 1; i < out.positions.size(); i++) {
            ASSERT_GT(out.positions[i], out.positions[i - 1]) << "block " << i;
        }
        // The decoder lives only for this round, so the chain has to let go of it before the scope
        // ends.
        pre_->stop();
    }
}

TEST_F(PreTransformerTest, LargeFramesLeaveNothingBehindInTheResampler) {
    struct Case {
        // 0 keeps the rate of the source, 1 converts to 48 kHz.
        int rate_type;
        int rate;
    } cases[] = {{0, 44100}, {1, 48000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        TestAudioDecoder decoder(&log_);
        make(c.rate_type);
        FileFrameFeeder feeder(&decoder, fixture("audio_flac_8192.flac"));
        // With the tempo step off, the count shows the sampling step alone.
        ASSERT_TRUE(pre_->set_audio_transform_processor_enable(SOUND_TOUCH, false));
        params_.set_speed(1.0f);
        begin(decoder, 8);
        feeder.start();
        Output out = collect(*pre_, 0);
        feeder.join();
        ASSERT_TRUE(out.ended);
        EXPECT_EQ(feeder.largest_frame(0), 8192);
        EXPECT_EQ(out.rate, c.rate);
        // A frame of 8192 samples at 44.1 kHz turns into about 8916 at 48 kHz, more than went in.
        // Samples cut off or held back for want of room would add up and show in the total.
        double expected = feeder.decoded_samples(0) * static_cast<double>(c.rate) / feeder.sample_rate(0);
        // Only the resampling filter's own delay may stay inside.
        EXPECT_NEAR(out.samples(), expected, c.rate_type == 1 ? 64 : 0);
        pre_->stop();
    }
}

TEST_F(PreTransformerTest, TwoAudioTracksRunOnTheirOwnSteps) {
    make();
    FileFrameFeeder feeder(&decoder_, fixture("audio_two_tracks.mp4"));
    ASSERT_EQ(feeder.stream_count(), 2);
    params_.set_speed(1.5f);
    begin(decoder_);
    feeder.start();
    Output a, b;
    // Both streams are read at the same time. If one were left unread, its blocks would run out
    // and the feeder could get stuck on it while the other stream starves.
    std::thread other([&] { b = collect(*pre_, 1); });
    a = collect(*pre_, 0);
    other.join();
    feeder.join();
    ASSERT_TRUE(a.ended);
    ASSERT_TRUE(b.ended);
    for (auto [out, n, tone] : {std::tuple{&a, 0, 440}, std::tuple{&b, 1, 1320}}) {
        SCOPED_TRACE(tone);
        EXPECT_NEAR(out->samples(), feeder.decoded_samples(n) / 1.5, 2 * feeder.largest_frame(n));
        // The tracks carry different tones, 440 and 1320 Hz, and each search band reaches 100 Hz
        // to either side, so samples that ended up in the wrong stream would not be found. The
        // tolerance is one percent, 4.4 and 13.2 Hz.
        EXPECT_NEAR(dominant_frequency(out->pcm, 2, 48000, out->samples() / 2, tone - 100, tone + 100), tone,
                    tone / 100.0);
    }
}

TEST_F(PreTransformerTest, ShapesOfTheOutput) {
    struct Case {
        const char *name;
        int rate_type;
        // 0 leaves mono as it is and folds 6 channels to stereo; 1 turns mono into stereo as well.
        int channel_num;
        int in_channels;
        int in_rate;
        int out_channels;
        int out_rate;
    } cases[] = {
        {"6 channels leave as stereo", 0, 0, 6, 48000, 2, 48000},
        {"mono stays mono", 0, 0, 1, 44100, 1, 44100},
        {"always stereo", 0, 1, 1, 44100, 2, 44100},
        {"44.1 kHz leaves at 48 kHz", 1, 0, 2, 44100, 2, 48000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestAudioDecoder decoder(&log_);
        int s = decoder.add_stream(AVMEDIA_TYPE_AUDIO, 1);
        make(c.rate_type, c.channel_num);
        pre_->set_audio_transform_processor_enable(SOUND_TOUCH, false);
        begin(decoder, 8);
        for (int i = 0; i < 4; i++) {
            // A hundredth of the rate is 10 ms, 441 samples at 44.1 kHz, which matches the step of
            // the positions.
            decoder.send_s16(s, 1, i * 10, c.in_rate / 100, c.in_channels, c.in_rate);
        }
        decoder.send_marker(s, WRAPPER_FLAG_END, 1);
        Output out = collect(*pre_, 0);
        ASSERT_TRUE(out.ended);
        EXPECT_EQ(out.channels, c.out_channels);
        EXPECT_EQ(out.rate, c.out_rate);
        EXPECT_EQ(out.format, AV_SAMPLE_FMT_S16);
        pre_->stop();
    }
}

TEST_F(PreTransformerTest, StaleFramesProduceNoOutput) {
    // One frame to send. The serial changes with a seek, the quality serial with a switch of
    // quality.
    struct In {
        int serial;
        long position;
        int quality_serial;
    };
    // `published` lists the positions that must come out. An accurate seek to 100 drops 80 and 90
    // but keeps 100 itself. Going backwards is judged within one serial: 10 after 20 is dropped,
    // but 10 after 50 passes when its serial is new.
    struct Case {
        const char *name;
        int seek_serial;
        long seek_position;
        bool accurate;
        // Position -1 means the switch has none: 0 and 10 of the old quality are dropped, and the
        // first block out is the new one at 20. With a position, the filter ends when the new
        // quality arrives, which is why an old-quality frame at 40 still passes afterwards.
        std::vector<std::pair<int, long>> switches;  // quality serial, position
        std::vector<In> frames;
        std::vector<long> published;
    } cases[] = {
        {"older serial after a seek", 5, 0, false, {}, {{4, 0, 0}, {4, 10, 0}, {5, 100, 0}, {5, 110, 0}}, {100, 110}},
        {"before an accurate seek position", 5, 100, true, {}, {{5, 80, 0}, {5, 90, 0}, {5, 100, 0}, {5, 110, 0}},
         {100, 110}},
        {"positions going backwards", 0, 0, false, {}, {{1, 0, 0}, {1, 20, 0}, {1, 10, 0}, {1, 30, 0}}, {0, 20, 30}},
        {"a new serial starts the order over", 0, 0, false, {}, {{1, 50, 0}, {2, 10, 0}, {2, 20, 0}}, {50, 10, 20}},
        {"old quality at the switch position is dropped until the new one comes", 0, 0, false, {{7, 20}},
         {{1, 0, 0}, {1, 10, 0}, {1, 20, 0}, {1, 30, 0}, {1, 20, 7}, {1, 30, 7}, {1, 40, 0}},
         {0, 10, 20, 30, 40}},
        {"a switch without position drops the old quality at once", 0, 0, false, {{7, -1}},
         {{1, 0, 0}, {1, 10, 0}, {1, 20, 7}}, {20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestAudioDecoder decoder(&log_);
        int s = decoder.add_stream(AVMEDIA_TYPE_AUDIO, 1);
        make();
        pre_->set_audio_transform_processor_enable(SOUND_TOUCH, false);
        pre_->set_decoder_operation(&decoder, 8);
        pre_->update_audio_transform_params(&params_);
        // The seek and the switches are in place before start(), so no frame can slip past the
        // filters. Cases without a seek use serial 0, which lets their frames of serial 1 and 2
        // through.
        pre_->seek(c.seek_serial, c.seek_position, c.accurate);
        for (auto &[qs, pos] : c.switches) {
            // The call takes the position first, while the pair holds the quality serial first.
            pre_->switch_quality(pos, qs, ZAUDIO);
        }
        pre_->start();
        for (const In &f : c.frames) {
            decoder.send_s16(s, f.serial, f.position, 480, 2, 48000, 0, f.quality_serial);
        }
        // 99 is above every serial in the table, so the marker itself doesn't count as stale.
        decoder.send_marker(s, WRAPPER_FLAG_END, 99);
        Output out = collect(*pre_, 0);
        ASSERT_TRUE(out.ended);
        // Without the tempo step each frame becomes one block with its own position, so the list
        // names exactly the frames that got through.
        EXPECT_EQ(out.positions, c.published);
        pre_->stop();
    }
}

TEST_F(PreTransformerTest, StepsCanBeDisabledByName) {
    make();
    // An unknown name is refused by the setter and reads as disabled, so false from the getter
    // doesn't prove that a step exists.
    EXPECT_FALSE(pre_->set_audio_transform_processor_enable("NO_SUCH_PROCESSOR", false));
    EXPECT_FALSE(pre_->get_audio_transform_processor_enable("NO_SUCH_PROCESSOR"));
    EXPECT_TRUE(pre_->get_audio_transform_processor_enable(SOUND_TOUCH));
    ASSERT_TRUE(pre_->set_audio_transform_processor_enable(SOUND_TOUCH, false));
    EXPECT_FALSE(pre_->get_audio_transform_processor_enable(SOUND_TOUCH));
    // Without the tempo step every frame gives one block of its own samples.
    int s = decoder_.add_stream(AVMEDIA_TYPE_AUDIO, 1);
    // Must have no effect: with the tempo step off, five blocks of 480 come out, not about half as
    // many samples.
    params_.set_speed(2.0f);
    begin(decoder_);
    for (int i = 0; i < 5; i++) {
        decoder_.send_s16(s, 1, i * 10, 480, 2, 48000, static_cast<int16_t>(i * 1000));
    }
    decoder_.send_marker(s, WRAPPER_FLAG_END, 1);
    Output out = collect(*pre_, 0);
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.block_samples, std::vector<int>(5, 480));
    // 480 samples of 2 channels are 960 values, so this is the first value of the second frame,
    // which was sent with 1000.
    EXPECT_EQ(out.pcm[960], 1000) << "samples pass unchanged";
}

TEST_F(PreTransformerTest, RatesTheTempoLibraryRefusesAndBadSpeedsPassUnstretched) {
    struct Case {
        const char *name;
        int rate;
        float speed;
    } cases[] = {{"384 kHz bypasses the tempo step", 384000, 2.0f}, {"speed 0 plays at 1.0", 48000, 0.0f},
                 {"negative speed plays at 1.0", 48000, -1.0f},
                 {"infinite speed plays at 1.0", 48000, std::numeric_limits<float>::infinity()},
                 {"speed NaN plays at 1.0", 48000, std::numeric_limits<float>::quiet_NaN()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestAudioDecoder decoder(&log_);
        int s = decoder.add_stream(AVMEDIA_TYPE_AUDIO, 1);
        make();
        params_.set_speed(c.speed);
        begin(decoder, 8);
        // Frames of 20 ms: 7680 samples at 384 kHz, 960 at 48 kHz.
        const int frames = 20, samples = c.rate / 50;
        for (int i = 0; i < frames; i++) {
            decoder.send_s16(s, 1, i * 20, samples, 2, c.rate);
        }
        decoder.send_marker(s, WRAPPER_FLAG_END, 1);
        Output out = collect(*pre_, 0);
        ASSERT_TRUE(out.ended);
        // One frame of slack is enough to tell the cases apart: 20 frames at 384 kHz are 153600
        // samples, and stretching at 2.0 would leave only about 76800.
        EXPECT_NEAR(out.samples(), frames * samples, samples);
        pre_->stop();
    }
}

TEST_F(PreTransformerTest, SpeedChangesToAndFromOneAreSeamless) {
    // A pool of one frame: a frame can be sent only once the one before has
    // been processed, so each speed takes effect from a known frame on.
    const int rate = 48000, channels = 2, n = 1024;
    const int segments[] = {60, 120, 60};
    const float speeds[] = {1.0f, 2.0f, 1.0f};
    TestAudioDecoder decoder(&log_);
    // The last argument is the size of the frame pool, here one.
    int s = decoder.add_stream(AVMEDIA_TYPE_AUDIO, 1, 1);
    make();
    begin(decoder);
    Output out;
    // The reader has to run alongside: 240 frames go in, far more than the output blocks can hold,
    // and the sender would wait forever without it.
    std::thread reader([&] { out = collect(*pre_, 0); });
    std::vector<int16_t> input;
    long sample = 0;
    for (int k = 0; k < 3; k++) {
        // Frames sent at the old speed must be through before the speed changes, or some of them
        // would be processed at the new one and the segment borders below would not hold.
        decoder.wait_consumed(s);
        params_.set_speed(speeds[k]);
        // `sample` runs on across the segments, so the input is one unbroken tone and a jump in
        // the output can only come from the chain.
        for (int i = 0; i < segments[k]; i++, sample += n) {
            std::vector<int16_t> block = tone(sample, n, channels, rate);
            input.insert(input.end(), block.begin(), block.end());
            decoder.send_pcm(s, 1, sample * 1000 / rate, block, channels, rate);
        }
    }
    decoder.send_marker(s, WRAPPER_FLAG_END, 1);
    reader.join();
    pre_->stop();
    ASSERT_TRUE(out.ended);

    const size_t first = static_cast<size_t>(segments[0]) * n * channels;
    const size_t last = static_cast<size_t>(segments[2]) * n * channels;
    // Keeps the comparisons below inside the output and the stretched length above zero.
    ASSERT_GT(out.pcm.size(), first + last);
    EXPECT_TRUE(std::equal(input.begin(), input.begin() + first, out.pcm.begin())) << "1.0 passes untouched";
    EXPECT_TRUE(std::equal(input.end() - last, input.end(), out.pcm.end() - last)) << "and again after 2.0";
    const long stretched = static_cast<long>(out.pcm.size() - first - last) / channels;
    // 120 frames of 1024 are 122880 samples, half of which is 61440; one frame either way is
    // allowed.
    EXPECT_NEAR(stretched, segments[1] * n / 2.0, n) << "what went in at 2.0 came out once, at half its length";

    // No gap and no jump at the joins: every millisecond holds the tone, and
    // no step between samples is far above the tone's own.
    const long frames = static_cast<long>(out.pcm.size()) / channels;
    int largest_step = 0;
    for (long i = 1; i < frames; i++) {
        largest_step = std::max(largest_step, std::abs(out.pcm[i * channels] - out.pcm[(i - 1) * channels]));
    }
    // The steepest step of the tone itself: 8000 * 2 * pi * 1000 / 48000 is about 1047.2, rounded
    // up to 1048. A join may reach twice that, 2096.
    const int tone_step = static_cast<int>(std::ceil(TONE_AMPLITUDE * 2 * M_PI * 1000 / rate));
    EXPECT_LE(largest_step, 2 * tone_step) << "a click";
    // 48 frames are one millisecond and one full period of the tone, so wherever the phase stands
    // each window contains a crest near 8000. Less than half of that means sound is missing.
    for (long at = 0; at + 48 <= frames; at += 48) {
        int peak = 0;
        for (long i = at; i < at + 48; i++) {
            peak = std::max(peak, std::abs(static_cast<int>(out.pcm[i * channels])));
        }
        ASSERT_GT(peak, TONE_AMPLITUDE / 2) << "a gap at frame " << at;
    }
    // The clock's positions run on without a step back or a leap: each block
    // moves them by what the one before played, times its speed (1 or 2).
    for (size_t i = 1; i < out.positions.size(); i++) {
        const double played_ms = out.block_samples[i - 1] * 1000.0 / rate;
        const long step = out.positions[i] - out.positions[i - 1];
        // Positions are whole milliseconds, hence the slack of one. A block of 1024 samples plays
        // 21.3 ms, so the next position must lie 21 to 43 ms further on.
        EXPECT_GE(step, played_ms - 1) << "block " << i;
        EXPECT_LE(step, 2 * played_ms + 1) << "block " << i;
    }
}

// Stretching smears a beep over one of the library's sequences and moves its
// content against the sample count; the stamps follow the content: each
// beep's energy centre, read on the positions of the blocks that carry it,
// is where the beep was in the stream.
TEST_F(PreTransformerTest, StampsFollowWhereTheStretchedSoundIs) {
    const int rate = 48000, channels = 2, n = 1024;
    const long beep_every_ms = 500, beep_ms = 40, length_ms = 4000;
    for (float speed : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        TestAudioDecoder decoder(&log_);
        const int s = decoder.add_stream(AVMEDIA_TYPE_AUDIO, 1);
        make();
        params_.set_speed(speed);
        begin(decoder);
        Output out;
        std::thread reader([&] { out = collect(*pre_, 0); });
        for (long sample = 0; sample * 1000 / rate < length_ms; sample += n) {
            std::vector<int16_t> block = tone(sample, n, channels, rate);
            for (int i = 0; i < n; i++) {
                const long ms_in_period = (sample + i) * 1000 / rate % beep_every_ms;
                // Silences all but 250 to 290 ms of each 500 ms period.
                if (ms_in_period < beep_every_ms / 2 || ms_in_period >= beep_every_ms / 2 + beep_ms)
                    for (int c = 0; c < channels; c++)
                        block[static_cast<size_t>(i) * channels + c] = 0;
            }
            decoder.send_pcm(s, 1, sample * 1000 / rate, block, channels, rate);
        }
        decoder.send_marker(s, WRAPPER_FLAG_END, 1);
        reader.join();
        pre_->stop();
        ASSERT_TRUE(out.ended);

        // Each output sample's stream position: its block's, moved on by the
        // speed for every sample before it in the block.
        std::vector<double> position_of;
        for (size_t b = 0; b < out.positions.size(); b++)
            for (int i = 0; i < out.block_samples[b]; i++)
                position_of.push_back(out.positions[b] + i * speed * 1000.0 / rate);
        // position_of is indexed by output sample below, so it must have one entry for each.
        ASSERT_EQ(static_cast<long>(position_of.size()), out.samples());
        std::vector<double> centres;
        // 9600 output samples, 200 ms. A beep lasts 80 ms at speed 0.5 and fits in; at 2.0 the
        // next one starts 250 ms later and stays out.
        const long window = static_cast<long>(rate * 0.2);
        // Starts high enough for the first beep to count as following a silence.
        long quiet = rate;
        for (long i = 0; i < out.samples(); i++) {
            const bool loud = std::abs(out.pcm[i * channels]) > TONE_AMPLITUDE / 8;
            // A beep starts at the first loud sample after more than 4800 quiet ones, 100 ms. The
            // tone's zero crossings are quiet for a few samples only, and the pause between beeps
            // is still 230 ms at speed 2.0, so each beep counts once.
            if (loud && quiet > rate / 10 && i + window < out.samples()) {
                double energy = 0, weighted = 0;
                for (long k = i; k < i + window; k++) {
                    const double e = static_cast<double>(out.pcm[k * channels]) * out.pcm[k * channels];
                    energy += e;
                    weighted += e * position_of[k];
                }
                // The energy can't be zero, as the window starts with a loud sample.
                centres.push_back(weighted / energy);
            }
            quiet = loud ? 0 : quiet + 1;
        }
        // One beep may be missing: at speed 2.0 the last one starts near sample 90000, and its
        // window would run past the end at about 96000. So 7 of 8 are enough.
        ASSERT_GE(centres.size(), static_cast<size_t>(length_ms / beep_every_ms - 1));
        for (size_t k = 0; k < centres.size(); k++) {
            // The middle of each beep in the stream: 270, 770, 1270 ms and so on.
            const double expected = k * beep_every_ms + beep_every_ms / 2 + beep_ms / 2;
            EXPECT_NEAR(centres[k], expected, 10.0) << "beep " << k;
        }
    }
}

TEST_F(PreTransformerTest, ATaskHeldByAFullOutputSleepsUntilABlockIsFreed) {
    // Nobody reads the output: once its 4 blocks are out, the transform task
    // waits for one, and the feeder for a free frame.
    const std::set<std::string> before_stages = thread_ids();
    make();
    int s = decoder_.add_stream(AVMEDIA_TYPE_AUDIO, 1, 4);
    begin(decoder_, 4);
    // As many frames as fit while nobody reads: four leave as blocks, and the other four take up
    // the whole frame pool. A ninth would block this thread.
    for (int i = 0; i < 8; i++) {
        decoder_.send_s16(s, 1, i * 10, 480, 2, 48000);
    }
    // Four blocks sent, one frame in the task's hands, three queued.
    ASSERT_TRUE(eventually([&] { return decoder_.queued(s) == 3; }));
    const long before = voluntary_switches(before_stages);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // A few stray wake-ups (more under a sanitizer); a wait that polled
    // every 20 ms would show 50.
    EXPECT_LE(voluntary_switches(before_stages) - before, 12);

    Output out;
    // The reader starts before the end marker is sent, because with every frame in use the send
    // could wait for one that only reading frees.
    std::thread reader([&] { out = collect(*pre_, 0); });
    decoder_.send_marker(s, WRAPPER_FLAG_END, 1);
    reader.join();
    EXPECT_TRUE(out.ended) << "a freed block wakes it";
    // At speed 1.0 each frame gives one block, so 8 means that the long wait lost none and
    // repeated none.
    EXPECT_EQ(out.block_samples.size(), 8u);
    pre_->stop();
}
