#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "common/graphics/opengl/gl_texture_manager.h"
#include "harmony/module/utils/renderenviroment/harmony_canvas_render_environment.h"
#include "harmony/module/utils/renderenviroment/pbuffer_egl_enviroment.h"

namespace ZMedia {

class GLCanvasRenderEngine;

// The player's off-screen GL environments by name. The JS thread turns them
// off when the application goes to the background while RELEASE may be
// deleting them, so the map is guarded.
class PlatformEnvironments {
public:
    static constexpr const char *TEXTURE_MANAGER = "TEXTURE_MANAGER_ENVIROMENT";
    static constexpr const char *HARDWARE_DECODE = "HARDWARE_DECODE_ENVIROMENT";
    static constexpr const char *TRANSFORMER = "TRANSFORMER_ENVIROMENT";

    // Enabled as the record says, then kept under the name.
    PBufferEGLEnviroment *add(const std::string &name, std::unique_ptr<PBufferEGLEnviroment> environment);
    // Null when there is none of that name.
    PBufferEGLEnviroment *find(const std::string &name);
    void set_enable(bool enable);
    // Deletes every environment.
    void clear();

private:
    // Guarded by mutex_.
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<PBufferEGLEnviroment>> environments_;
    bool enable_ = true;
};

// What the platform adds to the player's modules: GL environments, the
// texture pool and the window. INIT fills them, RELEASE frees them.
struct ZHarmonyPlayerModules {
    // The window being drawn into; replaced by each surface change.
    std::unique_ptr<HarmonyCanvasRenderEnvironment> canvas_environment;
    PlatformEnvironments environments;
    std::unique_ptr<GLTextureManager> texture_manager;
    // Owned by the canvas render.
    GLCanvasRenderEngine *canvas_engine = nullptr;
};

}  // namespace ZMedia
