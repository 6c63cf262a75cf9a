#pragma once

#include "common/log/logable.h"
#include "common/model/joint_index.h"

namespace ZMedia {

// The key of one transformed audio stream, copied from its decoded stream.
class AudioPreTransformComponentInfo : public JointIndex, public Logable {
public:
    AudioPreTransformComponentInfo(BaseLog *log, const JointIndex &key);
};

}  // namespace ZMedia
