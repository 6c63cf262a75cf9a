/*
 * Keeps textures in a free and a used list and moves one across for each request. Creation and
 * deletion run with the environment's context made current and release it afterwards; if
 * activation fails, the lists stay as they are.
 */
#include "common/graphics/opengl/gl_texture_manager.h"

#include "common/log/base_log.h"

namespace ZMedia {

GLTextureManager::GLTextureManager(BaseLog *log, IGLRenderEnviroment *environment)
    : Logable(log), environment_(environment) {}

GLTextureManager::~GLTextureManager() {
    // The owner normally empties the pool first; whatever is left is deleted
    // in the pool's context when it can still be made current.
    if (!free_textures_.empty() || !used_textures_.empty())
        destory_textures();
}

// For example, reset(3) stores a capacity of 3 + 14 = 17 and asks for 17 textures.
void GLTextureManager::reset(int frame_count) {
    destory_textures();
    capacity_ = frame_count + EXTRA_TEXTURES;
    append_textures(capacity_);
}

void GLTextureManager::destory_textures() {
    if (!environment_->activate())
        return;
    free_textures_.clear();
    used_textures_.clear();
    // Waits until GL has carried out the deletions before the context is released.
    glFinish();
    environment_->inactivate();
}

void GLTextureManager::append_textures(int count) {
    if (!environment_->activate())
        return;
    for (int i = 0; i < count; ++i)
        free_textures_.push_back(std::make_unique<GL2DTexture>(log_));
    glFinish();
    environment_->inactivate();
}

// Subtracts what reset adds again: a capacity of 17 gives reset(3), hence 17 textures.
void GLTextureManager::restore() {
    if (free_textures_.empty() && used_textures_.empty())
        reset(capacity_ - EXTRA_TEXTURES);
}

GL2DTexture *GLTextureManager::get_gltexture() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_textures_.empty()) {
        ZLOG(log_, LOG_LEVEL_ERROR, "GLTextureManager size is error");
        return nullptr;
    }
    // splice moves the list node itself, so the texture keeps its address.
    used_textures_.splice(used_textures_.end(), free_textures_, free_textures_.begin());
    return used_textures_.back().get();
}

int GLTextureManager::free_count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(free_textures_.size());
}

}  // namespace ZMedia
