#include "module/pretransformer/audio_pre_transform_frame_wrapper.h"

#include <cstring>

#include "common/log/base_log.h"

namespace ZMedia {

namespace {

int buffer_size(int channels, int samples, AVSampleFormat format) {
    if (channels <= 0 || samples <= 0 || format == AV_SAMPLE_FMT_NONE) {
        return 0;
    }
    int size = av_samples_get_buffer_size(nullptr, channels, samples, format, 1);
    return size > 0 ? size : 0;
}

}  // namespace

AudioPreTransformFrameWrapper::AudioPreTransformFrameWrapper(BaseLog *log) : Logable(log) {}

AudioPreTransformFrameWrapper::~AudioPreTransformFrameWrapper() = default;

void AudioPreTransformFrameWrapper::reformat(int channels, unsigned long layout, int samples,
                                             AVSampleFormat format, int rate) {
    int size = buffer_size(channels, samples, format);
    if (capacity_ < size) {
        data_ = std::make_unique<uint8_t[]>(size);
        capacity_ = size;
    }
    channel_count_ = channels;
    channel_layout_ = layout;
    sample_count_ = samples;
    sample_format_ = format;
    sample_rate_ = rate;
    size_ = size;
}

void AudioPreTransformFrameWrapper::resampling(int samples) {
    int size = buffer_size(channel_count_, samples, sample_format_);
    if (size > capacity_) {
        // Claiming more bytes than the buffer holds would hand out memory past it.
        ZLOG(log_, LOG_LEVEL_ERROR, "resampling size can't great than mCapacitySize");
        return;
    }
    sample_count_ = samples;
    size_ = size;
}

void AudioPreTransformFrameWrapper::extend_data_capacity(int bytes) {
    if (bytes <= capacity_) {
        return;
    }
    auto grown = std::make_unique<uint8_t[]>(bytes);
    if (data_) {
        std::memcpy(grown.get(), data_.get(), capacity_);
    }
    data_ = std::move(grown);
    capacity_ = bytes;
}

void AudioPreTransformFrameWrapper::set_time(long pts, long position_ms, long start_time_ms, int serial, int fps,
                                             JointWrapperFlag flag, int quality_serial, int quality, float,
                                             AVFrameSideData *) {
    pts_ = pts;
    position_ = position_ms;
    start_time_ = start_time_ms;
    serial_ = serial;
    fps_ = fps;
    wrapper_flag_ = flag;
    quality_serial_ = quality_serial;
    quality_ = quality;
}

long AudioPreTransformFrameWrapper::duration() const {
    return sample_rate_ != 0 ? static_cast<long>(sample_count_) * 1000000 / sample_rate_ : 0;
}

void AudioPreTransformFrameWrapper::recycle() {
    data_valid_ = true;
}

}  // namespace ZMedia
