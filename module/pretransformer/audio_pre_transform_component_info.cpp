#include "module/pretransformer/audio_pre_transform_component_info.h"

namespace ZMedia {

AudioPreTransformComponentInfo::AudioPreTransformComponentInfo(BaseLog *log, const JointIndex &key)
    : JointIndex(key.get_user_type(), key.get_url_type(), key.get_quality(), key.get_stream_id(),
                 key.get_stream_index(), key.get_media_type()),
      Logable(log) {}

}  // namespace ZMedia
