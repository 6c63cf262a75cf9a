#pragma once

#include <list>
#include <memory>
#include <mutex>

#include "common/graphics/opengl/gl_2d_texture.h"
#include "common/graphics/opengl/i_gl_render_enviroment.h"
#include "common/graphics/opengl/i_texture_manager.h"
#include "common/log/logable.h"

namespace ZMedia {

// A fixed budget of textures made in one off-screen context and handed out
// for good: a texture taken stays with its holder until the pool is rebuilt.
// reset, destory_textures and restore run on the command loop while no other
// thread uses the pool; get_gltexture may be called from any thread.
class GLTextureManager : public ITextureManager, public Logable {
public:
    // Textures for the node passes and the render target, beyond one per frame.
    static constexpr int EXTRA_TEXTURES = 14;

    GLTextureManager(BaseLog *log, IGLRenderEnviroment *environment);
    ~GLTextureManager() override;

    GLTextureManager(const GLTextureManager &) = delete;
    GLTextureManager &operator=(const GLTextureManager &) = delete;

    // Deletes every texture and makes frame_count + EXTRA_TEXTURES new ones.
    void reset(int frame_count) override;
    void destory_textures() override;
    void append_textures(int count);
    // Rebuilds the pool of the last reset when it was emptied by destory_textures.
    void restore();
    // The next free texture, or null when the budget is spent.
    GL2DTexture *get_gltexture();
    int free_count();

private:
    using TextureList = std::list<std::unique_ptr<GL2DTexture>>;

    IGLRenderEnviroment *environment_;
    TextureList free_textures_;
    TextureList used_textures_;
    std::mutex mutex_;
    int capacity_ = 0;
};

}  // namespace ZMedia
