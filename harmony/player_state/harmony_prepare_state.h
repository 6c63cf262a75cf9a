#pragma once

#include "component/player/player_state/prepare_state.h"

namespace ZMedia {

// PREPARE with the platform's per-play queue sizes.
class HarmonyPrepareState : public PrepareState {
public:
    using PrepareState::PrepareState;

protected:
    void reset(MediaModel *model) override;
};

}  // namespace ZMedia
