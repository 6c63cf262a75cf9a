#pragma once

#include "common/cache/wrapper_reader_proxy.h"
#include "common/log/logable.h"
#include "module/render/video/engine/video_frame.h"

namespace ZMedia {

// Lends the video sub render's frame reader to the seek synchroniser.
class VideoDecodeWrapperReaderProxy : public WrapperReaderProxy<VideoFrame>, public Logable {
public:
    VideoDecodeWrapperReaderProxy(BaseLog *log, WrapperReader<VideoFrame> *reader)
        : WrapperReaderProxy(reader), Logable(log) {}
};

}  // namespace ZMedia
