/*
 * Routes construction from another record and assignment through copy_fields(), so the list of
 * copied settings stands in one place. The move forms reuse the copy forms and leave the source as
 * it was.
 */
#include "common/transform/video_transform_params.h"

namespace ZMedia {

VideoTransformParams::VideoTransformParams(BaseLog *log) : Logable(log) {}

// The fields first take their defaults from the class, then the source's values.
VideoTransformParams::VideoTransformParams(const VideoTransformParams &other) : Logable(other) {
    copy_fields(other);
}

VideoTransformParams::VideoTransformParams(VideoTransformParams &&other) noexcept
    : VideoTransformParams(static_cast<const VideoTransformParams &>(other)) {}

VideoTransformParams &VideoTransformParams::operator=(const VideoTransformParams &other) {
    copy_fields(other);
    return *this;
}

VideoTransformParams &VideoTransformParams::operator=(VideoTransformParams &&other) noexcept {
    return *this = static_cast<const VideoTransformParams &>(other);
}

// A new field has to be added here, or copies and assignments would silently leave it out. A
// pending screenshot request is copied as well, so both records then hold it.
void VideoTransformParams::copy_fields(const VideoTransformParams &other) {
    blind_type_ = other.blind_type_.load();
    video_render_type_ = other.video_render_type_.load();
    panorama_perspective_ = other.panorama_perspective_.load();
    panorama_angle_offset_x_ = other.panorama_angle_offset_x_.load();
    panorama_angle_offset_y_ = other.panorama_angle_offset_y_.load();
    panorama_out_aspect_ = other.panorama_out_aspect_.load();
    need_shoot_video_ = other.need_shoot_video_.load();
    shoot_source_ = other.shoot_source_.load();
    video_data_callback_enabled_ = other.video_data_callback_enabled_.load();
    video_data_callback_type_ = other.video_data_callback_type_.load();
}

}  // namespace ZMedia
