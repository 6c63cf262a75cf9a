#pragma once

#include <atomic>
#include <deque>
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
// and out. A block leaves once the library has given all of its share of
// output, so blocks trail the input by the library's latency.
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
    // Also true while disabled with blocks still inside, so that they drain.
    bool is_need_process(CodecFrameWrapper<GL2DTexture> *, AudioPreTransformFrameWrapper *,
                         AudioTransformParams *) override;
    void reset(IWrapperMultiQueueSendable<AudioPreTransformFrameWrapper> *output) override;
    void set_enable(bool enable) override { enabled_ = enable; }
    bool is_enable() override { return enabled_; }
    const char *name() override { return NAME; }
    IPreTransformProcessor *clone() override;

private:
    struct Pending {
        AudioPreTransformFrameWrapper *block;
        int target_samples;
        int filled_samples;
    };

    static bool can_stretch(const AudioPreTransformFrameWrapper *block);
    void put(AudioPreTransformFrameWrapper *block, float speed);
    // Moves the library's output into the pending blocks, oldest first, and
    // every block that has its share into the queue.
    void fill(std::queue<AudioPreTransformFrameWrapper *> *blocks);
    // Publishes every pending block (with the library's tail when flushing)
    // and empties the library.
    void drain(std::queue<AudioPreTransformFrameWrapper *> *blocks, bool flush);
    void finish_front(std::queue<AudioPreTransformFrameWrapper *> *blocks);

    std::unique_ptr<soundtouch::SoundTouch> sound_touch_;
    std::vector<float> in_scratch_;
    std::vector<float> out_scratch_;
    std::deque<Pending> pending_;
    double carry_ = 0;
    // What the library is set up for; 0 channels while it holds nothing.
    int rate_ = 0;
    int channels_ = 0;
    int serial_ = 0;
    std::atomic<bool> enabled_{true};
};

}  // namespace ZMedia
