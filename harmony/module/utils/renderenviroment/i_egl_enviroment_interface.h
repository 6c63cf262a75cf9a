#pragma once

namespace ZMedia {

// What other environments need of an EGL environment: its context to share
// objects with, and rebuilding on a new share context.
class IEGLEnviromentInterface {
public:
    virtual void *get_context() = 0;
    virtual bool recreate(void *share_context) = 0;

protected:
    // Owners delete the concrete environments, never through this view.
    ~IEGLEnviromentInterface() = default;
};

}  // namespace ZMedia
