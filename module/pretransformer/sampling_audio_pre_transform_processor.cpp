/*
 * Converts a decoded frame into the pool block at the front of the queue, through a libswresample
 * context that lives from frame to frame. The context is rebuilt when the frame's format, rate or
 * layout differs from what it was made for, and on the first frame after a reset. An end block
 * passes without conversion; a false result means that the block holds no converted audio.
 */
#include "module/pretransformer/sampling_audio_pre_transform_processor.h"

#include "common/log/base_log.h"

namespace ZMedia {

namespace {

// The layout's mask as the blocks carry it; orders without one get the
// default layout of their channel count.
uint64_t layout_mask(const AVChannelLayout &layout) {
    if (layout.order == AV_CHANNEL_ORDER_NATIVE) {
        return layout.u.mask;
    }
    AVChannelLayout plain;
    av_channel_layout_default(&plain, layout.nb_channels);
    // A channel count without a default layout comes back in unspecified order, which gives a mask
    // of 0.
    uint64_t mask = plain.order == AV_CHANNEL_ORDER_NATIVE ? plain.u.mask : 0;
    av_channel_layout_uninit(&plain);
    return mask;
}

}  // namespace

SamplingAudioPreTransformProcessor::SamplingAudioPreTransformProcessor(BaseLog *log, OutSampleRateType rate_type,
                                                                       OutChannelNum channel_num)
    : Logable(log), rate_type_(rate_type), channel_num_(channel_num) {}

SamplingAudioPreTransformProcessor::~SamplingAudioPreTransformProcessor() {
    swr_free(&swr_);
    av_channel_layout_uninit(&in_layout_);
    av_channel_layout_uninit(&out_layout_);
}

IPreTransformProcessor<AudioPreTransformFrameWrapper, AudioTransformParams> *
SamplingAudioPreTransformProcessor::clone() {
    // Only the settings are copied: the copy builds a context of its own on its first frame.
    auto *copy = new SamplingAudioPreTransformProcessor(log_, rate_type_, channel_num_);
    copy->set_enable(enabled_);
    return copy;
}

bool SamplingAudioPreTransformProcessor::fit_swr_context(const AVChannelLayout &layout, AVSampleFormat format,
                                                         int rate, AudioTransformParams *params) {
    if (swr_ && !reset_ && format == in_format_ && rate == in_rate_ &&
        av_channel_layout_compare(&layout, &in_layout_) == 0) {
        return true;
    }
    reset_ = false;
    // Samples that the old context still buffers are discarded with it.
    swr_free(&swr_);
    av_channel_layout_uninit(&out_layout_);
    // A 5.1 input becomes stereo under either setting; mono becomes stereo only when channel_num_
    // is 1.
    if (channel_num_ == 1 || layout.nb_channels > 2) {
        out_layout_ = AV_CHANNEL_LAYOUT_STEREO;
    } else {
        av_channel_layout_copy(&out_layout_, &layout);
    }
    // Blocks are interleaved whatever the parameters ask.
    out_format_ = av_get_packed_sample_fmt(params->sample_format());
    out_rate_ = rate_type_ == 1 ? 48000 : rate;
    int ret = swr_alloc_set_opts2(&swr_, &out_layout_, out_format_, out_rate_, &layout, format, rate, 0, nullptr);
    if (ret >= 0) {
        ret = swr_init(swr_);
    }
    if (ret < 0) {
        swr_free(&swr_);
        ZLOG(log_, LOG_LEVEL_ERROR, "swr context init failed");
        return false;
    }
    // Recorded only once the context is ready. After a failure swr_ is null, so the next frame
    // tries again.
    in_format_ = format;
    in_rate_ = rate;
    av_channel_layout_uninit(&in_layout_);
    av_channel_layout_copy(&in_layout_, &layout);
    return true;
}

bool SamplingAudioPreTransformProcessor::process(std::queue<AudioPreTransformFrameWrapper *> *blocks,
                                                 CodecFrameWrapper<GL2DTexture> *frame, AudioTransformParams *params,
                                                 unsigned int) {
    if (!frame || !blocks || blocks->empty()) {
        return false;
    }
    AudioPreTransformFrameWrapper *block = blocks->front();
    // Tested before the AVFrame, so that an end block succeeds even when the wrapper carries none.
    if (block->wrapper_flag() == WRAPPER_FLAG_END) {
        return true;
    }
    AVFrame *in = frame->frame();
    if (!in || !params) {
        return false;
    }
    if (in->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        int channels = in->ch_layout.nb_channels;
        // The count is read first, because the uninit clears the layout.
        av_channel_layout_uninit(&in->ch_layout);
        av_channel_layout_default(&in->ch_layout, channels);
    }
    // Without a context there is nothing sound to play: the frame is dropped.
    if (!fit_swr_context(in->ch_layout, static_cast<AVSampleFormat>(in->format), in->sample_rate, params)) {
        return false;
    }
    // Room for everything the resampler can give for this frame, so none of
    // it stays behind to drift.
    int room = swr_get_out_samples(swr_, in->nb_samples);
    if (room < 0) {
        return false;
    }
    // The room is an upper bound and the block is sized for it; resampling() below then gets the
    // count really written. 1024 samples at 44100 Hz make about 1115 at 48000 Hz.
    block->reformat(out_layout_.nb_channels, layout_mask(out_layout_), room, out_format_, out_rate_);
    // One plane is enough, since the output format is packed.
    uint8_t *out[1] = {block->data()};
    int got = swr_convert(swr_, out, room, in->extended_data, in->nb_samples);
    if (got < 0) {
        ZLOG(log_, LOG_LEVEL_ERROR, "swr_convert failed ret=%d", got);
        return false;
    }
    block->resampling(got);
    return true;
}

}  // namespace ZMedia
