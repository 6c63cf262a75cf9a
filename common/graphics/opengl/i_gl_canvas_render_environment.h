#pragma once

#include "common/graphics/opengl/i_gl_render_enviroment.h"

namespace ZMedia {

// The window the canvas render engine draws into.
class IGLCanvasRenderEnvironment {
public:
    virtual ~IGLCanvasRenderEnvironment() = default;
    // Makes the window's context current; false when nothing can be drawn.
    virtual bool begin_render() = 0;
    // Called before drawing into the window's default framebuffer.
    virtual bool begin_render_window_buffer() = 0;
    // Presents the frame.
    virtual bool end_render_window_buffer() = 0;
    // Releases the context from the calling thread.
    virtual bool end_render() = 0;
    virtual IGLDoubleBufferingRenderEnviroment *get_render_enviroment() = 0;
    virtual void resize(int width, int height) = 0;
};

}  // namespace ZMedia
