#pragma once

namespace ZMedia {

// A GL context that a thread can make current.
class IGLRenderEnviroment {
public:
    virtual ~IGLRenderEnviroment() = default;
    // Makes this context and its surface current on the calling thread.
    virtual bool activate() = 0;
    // Leaves the calling thread without a current context.
    virtual bool inactivate() = 0;
    virtual void set_enable(bool enable) = 0;
};

// A context on a surface that is presented by swapping buffers.
class IGLDoubleBufferingRenderEnviroment : public IGLRenderEnviroment {
public:
    virtual bool swap_buffers() = 0;
};

}  // namespace ZMedia
