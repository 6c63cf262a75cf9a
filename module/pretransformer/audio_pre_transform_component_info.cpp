#include "module/pretransformer/audio_pre_transform_component_info.h"

namespace ZMedia {

AudioPreTransformComponentInfo::AudioPreTransformComponentInfo(BaseLog *log, const JointIndex &key)
    : JointIndex(key.get_user_type(), key.get_url_type(), key.get_quality(), key.get_stream_id(),
                 key.get_stream_index(), key.get_media_type()),
      Logable(log) {}

bool AudioPreTransformComponentInfo::same_key(const JointIndex &other) const {
    return get_user_type() == other.get_user_type() && get_url_type() == other.get_url_type() &&
           get_quality() == other.get_quality() && get_stream_id() == other.get_stream_id() &&
           get_stream_index() == other.get_stream_index() && get_media_type() == other.get_media_type();
}

}  // namespace ZMedia
