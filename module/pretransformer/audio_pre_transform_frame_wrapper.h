#pragma once

#include <cstdint>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include "common/log/logable.h"
#include "common/model/joint_wrapper_flag.h"

namespace ZMedia {

// One pooled block of interleaved PCM with its format, timing and position.
// The buffer stays with the block across recycling and only ever grows.
class AudioPreTransformFrameWrapper : public Logable {
public:
    explicit AudioPreTransformFrameWrapper(BaseLog *log);
    ~AudioPreTransformFrameWrapper() override;
    AudioPreTransformFrameWrapper(const AudioPreTransformFrameWrapper &) = delete;
    AudioPreTransformFrameWrapper &operator=(const AudioPreTransformFrameWrapper &) = delete;

    // New shape; the buffer is reallocated (contents dropped) only when too small.
    void reformat(int channels, unsigned long layout, int samples, AVSampleFormat format, int rate);
    // New sample count of the present shape; refused when it would not fit.
    void resampling(int samples);
    // Grows the buffer to at least `bytes`, keeping its contents.
    void extend_data_capacity(int bytes);
    void set_time(long pts, long position_ms, long start_time_ms, int serial, int fps, JointWrapperFlag flag,
                  int quality_serial, int quality, float, AVFrameSideData *);
    // Microseconds of audio in the block.
    long duration() const;
    // Run by the pool when the last holder gave the block back.
    void recycle();

    uint8_t *data() { return data_.get(); }
    int sample_count() const { return sample_count_; }
    int channel_count() const { return channel_count_; }
    unsigned long channel_layout() const { return channel_layout_; }
    int sample_rate() const { return sample_rate_; }
    AVSampleFormat sample_format() const { return sample_format_; }
    int size() const { return size_; }
    long bytes() const { return size_; }
    JointWrapperFlag wrapper_flag() const { return wrapper_flag_; }
    long pts() const { return pts_; }
    int fps() const { return fps_; }
    int serial() const { return serial_; }
    long position() const { return position_; }
    long start_time() const { return start_time_; }
    int capacity_size() const { return capacity_; }
    int quality_serial() const { return quality_serial_; }
    int quality() const { return quality_; }
    void set_data_valid(bool valid) { data_valid_ = valid; }
    bool is_data_valid() const { return data_valid_; }

private:
    std::unique_ptr<uint8_t[]> data_;
    int sample_count_ = 0;
    int channel_count_ = 0;
    unsigned long channel_layout_ = 0;
    int sample_rate_ = 0;
    AVSampleFormat sample_format_ = AV_SAMPLE_FMT_NONE;
    int size_ = 0;
    JointWrapperFlag wrapper_flag_ = WRAPPER_FLAG_DATA;
    long pts_ = 0;
    int fps_ = 0;
    int serial_ = 0;
    long position_ = 0;
    long start_time_ = 0;
    int capacity_ = 0;
    int quality_serial_ = 0;
    int quality_ = 0;
    bool data_valid_ = true;
};

}  // namespace ZMedia
