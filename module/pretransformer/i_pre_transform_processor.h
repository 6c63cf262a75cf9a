#pragma once

#include <queue>

#include "common/cache/i_wrapper_multi_queue_sendable.h"
#include "common/graphics/opengl/gl_2d_texture.h"
#include "module/codec/codec_frame_wrapper.h"

namespace ZMedia {

// One step of a pre-transform chain. `blocks` carries the blocks of the frame
// in hand from step to step: a step works on its front and may take blocks
// out and put finished ones in.
template <typename W, typename P>
class IPreTransformProcessor {
public:
    virtual ~IPreTransformProcessor() = default;
    // False: every block in the queue goes back to the pool and the frame ends here.
    virtual bool process(std::queue<W *> *blocks, CodecFrameWrapper<GL2DTexture> *frame, P *params,
                         unsigned int seek_serial) = 0;
    virtual bool is_need_process(CodecFrameWrapper<GL2DTexture> *frame, W *block, P *params) = 0;
    // The output a step may take further blocks from and give blocks back
    // to; given before the first process.
    virtual void attach(IWrapperMultiQueueSendable<W> *) {}
    // Drops the step's state; blocks it still holds go back to `output`'s pool.
    virtual void reset(IWrapperMultiQueueSendable<W> *output) = 0;
    virtual void set_enable(bool enable) = 0;
    virtual bool is_enable() = 0;
    virtual const char *name() = 0;
    // A new step with the same construction choices and enable state: each
    // stream runs its own steps, which keep per-stream state.
    virtual IPreTransformProcessor *clone() = 0;
};

}  // namespace ZMedia
