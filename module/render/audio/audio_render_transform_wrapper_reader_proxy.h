#pragma once

#include "common/cache/wrapper_reader_proxy.h"
#include "module/pretransformer/audio_pre_transform_frame_wrapper.h"

namespace ZMedia {

// Lets the seek synchroniser look into the audio render's block queue.
class AudioRenderTransformWrapperReaderProxy : public WrapperReaderProxy<AudioPreTransformFrameWrapper> {
public:
    using WrapperReaderProxy::WrapperReaderProxy;
};

}  // namespace ZMedia
