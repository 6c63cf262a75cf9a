#pragma once

#include "module/codec/decoder_component_info.h"
#include "module/codec/i_decoder_operation.h"

namespace ZMedia {

class NotifyListenerCollection;
class VideoDecodeWrapperReaderProxy;

// Chooses, once per pass of the render thread, the frame of one video
// stream that is on screen.
class IVideoSubRender {
public:
    enum BeforeRenderState {
        // The queue is empty.
        BEFORE_RENDER_NO_FRAME = 1,
        BEFORE_RENDER_START_MARKER = 2,
        BEFORE_RENDER_END_MARKER = 3,
        // A frame is current: drawn now or waiting for its time.
        BEFORE_RENDER_FRAME = 4,
    };

    virtual ~IVideoSubRender() = default;
    virtual bool start() = 0;
    virtual bool stop() = 0;
    virtual bool seek(int serial, long position_ms, bool exact) = 0;
    virtual bool switch_quality(long position_ms, int quality_serial) = 0;
    virtual void set_notify_listener_collection(NotifyListenerCollection *collection) = 0;
    // True when a new frame is to be drawn; *wait_ms is how long the waiting
    // frame has until it is due (when the clock says so).
    virtual bool before_render(long *wait_ms, BeforeRenderState *state) = 0;
    // After the engine drew; hold keeps back the first-frame notification.
    virtual void after_render(bool hold) = 0;
    virtual bool set_codec_operation(DecoderComponentInfo *info, IDecoderOperation *operation) = 0;
    // Null without a bound stream; the caller owns the proxy.
    virtual VideoDecodeWrapperReaderProxy *create_video_decode_wrapper_reader_proxy() = 0;
};

}  // namespace ZMedia
