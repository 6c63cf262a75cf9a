#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
}

#include "common/log/logable.h"
#include "common/model/joint_wrapper_flag.h"

namespace ZMedia {

// A pooled decoded frame with the bookkeeping of the packet it came from.
// The pool calls recycle() once every reader gave it back. T is the texture
// type a hardware-decoded frame is drawn into.
template <typename T>
class CodecFrameWrapper : public Logable {
public:
    explicit CodecFrameWrapper(BaseLog *log) : Logable(log), frame_(av_frame_alloc()) {}
    ~CodecFrameWrapper() override {
        free_sei_data();
        av_frame_free(&frame_);
    }

    CodecFrameWrapper(const CodecFrameWrapper &) = delete;
    CodecFrameWrapper &operator=(const CodecFrameWrapper &) = delete;

    void recycle() {
        free_sei_data();
        av_frame_unref(frame_);
        data_valid_ = true;
        // The override size describes one draw of one frame.
        set_override_size(0, 0);
    }

    // Moves the frame's first unregistered-user-data SEI out of the frame
    // (no copy); the wrapper frees it on recycle. True when there was one.
    bool take_sei_data() {
        free_sei_data();
        for (int i = 0; i < frame_->nb_side_data; ++i) {
            if (frame_->side_data[i]->type != AV_FRAME_DATA_SEI_UNREGISTERED)
                continue;
            sei_data_ = frame_->side_data[i];
            frame_->side_data[i] = frame_->side_data[frame_->nb_side_data - 1];
            frame_->side_data[frame_->nb_side_data - 1] = nullptr;
            --frame_->nb_side_data;
            return true;
        }
        return false;
    }

    AVFrame *frame() const { return frame_; }
    AVFrameSideData *sei_data() const { return sei_data_; }

    int serial() const { return serial_; }
    void set_serial(int serial) { serial_ = serial; }
    JointWrapperFlag wrapper_flag() const { return wrapper_flag_; }
    void set_wrapper_flag(JointWrapperFlag flag) { wrapper_flag_ = flag; }
    int avg_fps() const { return avg_fps_; }
    void set_avg_fps(int avg_fps) { avg_fps_ = avg_fps; }
    long position() const { return position_; }
    void set_position(long position) { position_ = position; }
    long start_time() const { return start_time_; }
    void set_start_time(long start_time) { start_time_ = start_time; }
    int quality_serial() const { return quality_serial_; }
    void set_quality_serial(int quality_serial) { quality_serial_ = quality_serial; }
    int quality() const { return quality_; }
    void set_quality(int quality) { quality_ = quality; }
    // Taken once by hardware decoding and kept across recycling; not owned.
    T *texture() const { return texture_; }
    void set_texture(T *texture) { texture_ = texture; }
    float rotation() const { return rotation_; }
    void set_rotation(float rotation) { rotation_ = rotation; }
    bool is_data_valid() const { return data_valid_; }
    void set_data_valid(bool valid) { data_valid_ = valid; }
    // Non-zero: the size of the picture the chain made of this frame in the
    // current draw (the panorama view).
    int override_width() const { return override_width_; }
    int override_height() const { return override_height_; }
    void set_override_size(int width, int height) {
        override_width_ = width;
        override_height_ = height;
    }

private:
    void free_sei_data() {
        if (!sei_data_)
            return;
        av_buffer_unref(&sei_data_->buf);
        av_dict_free(&sei_data_->metadata);
        av_freep(&sei_data_);
    }

    AVFrame *frame_;
    int serial_ = 0;
    JointWrapperFlag wrapper_flag_ = WRAPPER_FLAG_DATA;
    int avg_fps_ = 0;
    AVFrameSideData *sei_data_ = nullptr;
    long position_ = 0;
    long start_time_ = 0;
    int quality_serial_ = 0;
    int quality_ = 0;
    T *texture_ = nullptr;
    float rotation_ = 0;
    bool data_valid_ = true;
    int override_width_ = 0;
    int override_height_ = 0;
};

}  // namespace ZMedia
