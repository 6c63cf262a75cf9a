#pragma once

#include <atomic>
#include <cstdint>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "common/log/logable.h"
#include "common/transform/audio_transform_params.h"
#include "module/pretransformer/audio_pre_transform_frame_wrapper.h"
#include "module/pretransformer/i_pre_transform_processor.h"

namespace ZMedia {

// Converts a decoded frame into the block: the parameters' sample format,
// interleaved, at most two channels.
class SamplingAudioPreTransformProcessor
    : public IPreTransformProcessor<AudioPreTransformFrameWrapper, AudioTransformParams>,
      public Logable {
public:
    static constexpr const char *NAME = "SAMPLING_AUDIO_PRE_TRANSFORM_PROCESSOR";
    // 1: output at 48000 Hz; any other value keeps the input rate.
    using OutSampleRateType = int;
    // 1: always stereo; any other value keeps the input layout up to 2 channels.
    using OutChannelNum = int;

    SamplingAudioPreTransformProcessor(BaseLog *log, OutSampleRateType rate_type, OutChannelNum channel_num);
    ~SamplingAudioPreTransformProcessor() override;

    bool process(std::queue<AudioPreTransformFrameWrapper *> *blocks, CodecFrameWrapper<GL2DTexture> *frame,
                 AudioTransformParams *params, unsigned int seek_serial) override;
    bool is_need_process(CodecFrameWrapper<GL2DTexture> *, AudioPreTransformFrameWrapper *,
                         AudioTransformParams *) override {
        return enabled_;
    }
    void reset(IWrapperMultiQueueSendable<AudioPreTransformFrameWrapper> *) override { reset_ = true; }
    void set_enable(bool enable) override { enabled_ = enable; }
    bool is_enable() override { return enabled_; }
    const char *name() override { return NAME; }
    IPreTransformProcessor *clone() override;

private:
    bool fit_swr_context(const AVChannelLayout &layout, AVSampleFormat format, int rate, AudioTransformParams *params);

    SwrContext *swr_ = nullptr;
    // What the context was made for.
    AVSampleFormat in_format_ = AV_SAMPLE_FMT_NONE;
    int in_rate_ = 0;
    AVChannelLayout in_layout_ = AV_CHANNEL_LAYOUT_STEREO;
    AVSampleFormat out_format_ = AV_SAMPLE_FMT_NONE;
    int out_rate_ = 0;
    AVChannelLayout out_layout_ = AV_CHANNEL_LAYOUT_STEREO;
    const OutSampleRateType rate_type_;
    const OutChannelNum channel_num_;
    std::atomic<bool> enabled_{true};
    bool reset_ = false;
};

}  // namespace ZMedia
