/*
 * A mutex-guarded map that owns the GL environments and hands out raw pointers to them, good until
 * the entry is replaced or cleared.
 */
#include "harmony/player/z_harmony_player_modules.h"

namespace ZMedia {

PBufferEGLEnviroment *PlatformEnvironments::add(const std::string &name,
                                                std::unique_ptr<PBufferEGLEnviroment> environment) {
    std::lock_guard<std::mutex> lock(mutex_);
    environment->set_enable(enable_);
    // A new name gets an empty slot here. For a name already present, the move below deletes the
    // old environment, so pointers handed out for it earlier dangle.
    std::unique_ptr<PBufferEGLEnviroment> &slot = environments_[name];
    slot = std::move(environment);
    return slot.get();
}

PBufferEGLEnviroment *PlatformEnvironments::find(const std::string &name) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = environments_.find(name);
    return it == environments_.end() ? nullptr : it->second.get();
}

void PlatformEnvironments::set_enable(bool enable) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto &entry : environments_)
        entry.second->set_enable(enable);
}

void PlatformEnvironments::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    environments_.clear();
}

}  // namespace ZMedia
