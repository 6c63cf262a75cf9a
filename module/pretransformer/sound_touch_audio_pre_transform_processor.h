#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <soundtouch/SoundTouch.h>

#include "common/log/logable.h"
#include "common/transform/audio_transform_params.h"
#include "module/pretransformer/audio_pre_transform_frame_wrapper.h"
#include "module/pretransformer/i_pre_transform_processor.h"

namespace ZMedia {

// Changes the tempo of 16-bit blocks to the playback speed, pitch kept. The
// library is its floating-point build: samples are converted on the way in
// and out.
//
// No block is kept: each block's samples are copied into the library and the
// same block leaves at once carrying whatever output is ready (none yet: it
// goes back to the pool). The library's latency is thus held as samples,
// never as pooled blocks, so any speed plays through a small pool. Positions
// follow the output: each output sample stands for `speed` input samples,
// moved by how far the library's content runs ahead of that count.
// At speed 1.0 blocks pass untouched; what the library still holds when the
// speed returns to 1.0 is played first, in the same block.
class SoundTouchAudioPreTransformProcessor
    : public IPreTransformProcessor<AudioPreTransformFrameWrapper, AudioTransformParams>,
      public Logable {
public:
    static constexpr const char *NAME = "SOUND_TOUCH_AUDIO_PRE_TRANSFORM_PROCESSOR";
    // Samples (all channels) taken from the library at a time.
    static constexpr int SCRATCH_SAMPLES = 10240;

    explicit SoundTouchAudioPreTransformProcessor(BaseLog *log);

    bool process(std::queue<AudioPreTransformFrameWrapper *> *blocks, CodecFrameWrapper<GL2DTexture> *frame,
                 AudioTransformParams *params, unsigned int seek_serial) override;
    // Also true while disabled with samples still inside, so that they drain.
    bool is_need_process(CodecFrameWrapper<GL2DTexture> *, AudioPreTransformFrameWrapper *,
                         AudioTransformParams *) override;
    void attach(IWrapperMultiQueueSendable<AudioPreTransformFrameWrapper> *output) override { output_ = output; }
    void reset(IWrapperMultiQueueSendable<AudioPreTransformFrameWrapper> *output) override;
    void set_enable(bool enable) override { enabled_ = enable; }
    bool is_enable() override { return enabled_; }
    const char *name() override { return NAME; }
    IPreTransformProcessor *clone() override;

private:
    // What a block of the held samples is stamped with.
    struct Stamp {
        unsigned long layout = 0;
        long start_time = 0;
        int serial = 0;
        int fps = 0;
        int quality_serial = 0;
        int quality = 0;
    };

    static bool can_stretch(const AudioPreTransformFrameWrapper *block);
    bool holding() const { return channels_ != 0; }
    // The parameters' speed, or the last one taken when it is not a finite
    // value above 0.
    float take_speed(const AudioTransformParams *params);
    void begin(const AudioPreTransformFrameWrapper *block);
    void put(AudioPreTransformFrameWrapper *block, float speed);
    // Appends all the output that is ready to `block` after its first
    // `offset` samples and stamps the block with the output's position; the
    // samples appended.
    int take_output(AudioPreTransformFrameWrapper *block, int offset);
    // Plays what the library holds before the samples of `block` (same format).
    void drain_before(AudioPreTransformFrameWrapper *block);
    // Plays what the library holds in a block of its own, taken from the pool.
    void drain_alone(std::queue<AudioPreTransformFrameWrapper *> *blocks);
    void give_back(AudioPreTransformFrameWrapper *block);
    void forget();

    std::unique_ptr<soundtouch::SoundTouch> sound_touch_;
    std::vector<float> in_scratch_;
    std::vector<float> out_scratch_;
    IWrapperMultiQueueSendable<AudioPreTransformFrameWrapper> *output_ = nullptr;
    float speed_ = 1.0f;
    // What the library is set up for and holds; 0 channels while it holds nothing.
    int rate_ = 0;
    int channels_ = 0;
    float tempo_ = 0;
    Stamp stamp_;
    // Stream position (ms) of the next output sample, counted by samples.
    double next_position_ms_ = 0;
    // How far the content of the output runs ahead of the sample count (ms):
    // it moves from one speed's to the next over one sequence of output.
    double content_lead_ms() const;
    double lead_from_ms_ = 0;
    double lead_to_ms_ = 0;
    double sequence_ms_ = 0;
    double output_since_change_ms_ = 0;
    // Of the last block stamped from the held samples.
    long last_position_ = -1;
    int last_serial_ = -1;
    std::atomic<bool> enabled_{true};
};

}  // namespace ZMedia
