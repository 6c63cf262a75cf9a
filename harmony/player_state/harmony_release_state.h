#pragma once

#include "component/player/player_state/teardown_states.h"

namespace ZMedia {

struct ZHarmonyPlayerModules;

// RELEASE; the platform frees its textures once the renders are stopped, and
// its GL environments and window after every module.
class HarmonyReleaseState : public ReleaseState {
public:
    HarmonyReleaseState(const PlayerStateContext &context, ZHarmonyPlayerModules *platform)
        : ReleaseState(context), platform_(platform) {}

protected:
    void on_stop_platform_modules() override;
    void on_release_platform_modules() override;

private:
    ZHarmonyPlayerModules *const platform_;
};

}  // namespace ZMedia
