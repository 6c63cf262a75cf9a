/*
 * Keeps the video settings as separate atomics that can be set and read on different threads
 * without a lock. Plain settings stay until they are set again, while a screenshot is a request:
 * shoot_video_once() raises it, the reader polls need_shoot_video() and reset_shoot_video() takes
 * it down. Related fields are not updated as one unit, so the order of the stores matters where a
 * reader combines them.
 */
#pragma once

#include <atomic>

#include "common/log/logable.h"
#include "common/transform/blind_type_setting.h"
#include "common/transform/video_data_callback_type.h"
#include "common/transform/video_render_type.h"

namespace ZMedia {

// Video settings changed by the application while the render thread reads
// them; every field is its own atomic, so a copy is field by field.
class VideoTransformParams : public Logable {
public:
    explicit VideoTransformParams(BaseLog *log);
    VideoTransformParams(const VideoTransformParams &other);
    VideoTransformParams(VideoTransformParams &&other) noexcept;
    // Assignments copy every field and keep this record's logger.
    VideoTransformParams &operator=(const VideoTransformParams &other);
    VideoTransformParams &operator=(VideoTransformParams &&other) noexcept;

    BlindTypeSetting blind_type() const { return blind_type_; }
    void set_blind_type(BlindTypeSetting type) { blind_type_ = type; }

    VideoRenderType video_render_type() const { return video_render_type_; }
    void set_video_render_type(VideoRenderType type) { video_render_type_ = type; }

    float panorama_perspective() const { return panorama_perspective_; }
    // Takes whole degrees and stores them as a float, so 90 is kept as 90.0; no range is enforced.
    void set_panorama_perspective(int degrees) {
        panorama_perspective_ = static_cast<float>(degrees);
    }
    float panorama_angle_offsetX() const { return panorama_angle_offset_x_; }
    void set_panorama_angle_offsetX(float offset) { panorama_angle_offset_x_ = offset; }
    float panorama_angle_offsetY() const { return panorama_angle_offset_y_; }
    void set_panorama_angle_offsetY(float offset) { panorama_angle_offset_y_ = offset; }
    void reset_panorama_angle_offset() {
        // Two separate stores: a reader in between can see the y offset at 0 and the x offset
        // still at its old value.
        panorama_angle_offset_y_ = 0;
        panorama_angle_offset_x_ = 0;
    }
    float panorama_out_aspect() const { return panorama_out_aspect_; }
    void set_panorama_out_aspect(float aspect) { panorama_out_aspect_ = aspect; }

    // Asks for a screenshot of the next drawn frame.
    void shoot_video_once(bool source) {
        // The source is stored before the flag, so a reader that finds the flag raised does not
        // pick up the source of an earlier request. With the order reversed it could. Two calls
        // before a reset leave one request, with the later source.
        shoot_source_ = source;
        need_shoot_video_ = true;
    }
    // Reading does not clear the request; it stays raised until reset_shoot_video().
    bool need_shoot_video() const { return need_shoot_video_; }
    bool shoot_source() const { return shoot_source_; }
    // Lowers the flag alone; shoot_source_ keeps its last value, which has no meaning without a
    // raised flag.
    void reset_shoot_video() { need_shoot_video_ = false; }

    void set_video_data_callback_enable(bool enable) { video_data_callback_enabled_ = enable; }
    bool is_video_data_callback_enable() const { return video_data_callback_enabled_; }
    // Choosing a layout does not switch the callback on; that is a separate flag, off by default.
    void set_video_data_callback_type(VideoDataCallbackType type) {
        video_data_callback_type_ = type;
    }
    VideoDataCallbackType get_video_data_callback_type() const {
        return video_data_callback_type_;
    }

private:
    void copy_fields(const VideoTransformParams &other);

    std::atomic<BlindTypeSetting> blind_type_ {BLIND_TYPE_NONE};
    std::atomic<VideoRenderType> video_render_type_ {VIDEO_RENDER_TYPE_PLAIN};
    std::atomic<float> panorama_perspective_ {85.0f};
    std::atomic<float> panorama_angle_offset_x_ {0};
    std::atomic<float> panorama_angle_offset_y_ {0};
    // Width over height, about 1.78, until the setter replaces it.
    std::atomic<float> panorama_out_aspect_ {16.0f / 9.0f};
    std::atomic<bool> need_shoot_video_ {false};
    std::atomic<bool> shoot_source_ {false};
    std::atomic<bool> video_data_callback_enabled_ {false};
    std::atomic<VideoDataCallbackType> video_data_callback_type_ {VIDEO_DATA_CALLBACK_I420};
};

}  // namespace ZMedia
