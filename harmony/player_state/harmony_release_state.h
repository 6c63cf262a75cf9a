#pragma once

#include "component/player/player_state/teardown_states.h"

namespace ZMedia {

// RELEASE; the platform has no resources of its own to free yet.
class HarmonyReleaseState : public ReleaseState {
public:
    using ReleaseState::ReleaseState;

protected:
    void on_stop_platform_modules() override {}
    void on_release_platform_modules() override {}
};

}  // namespace ZMedia
