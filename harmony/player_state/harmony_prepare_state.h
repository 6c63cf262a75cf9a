#pragma once

#include "component/player/player_state/media_item_prepare_state.h"
#include "component/player/player_state/prepare_state.h"

namespace ZMedia {

// PREPARE with the platform's per-play queue sizes and buffering thresholds.
class HarmonyPrepareState : public PrepareState {
public:
    using PrepareState::PrepareState;

protected:
    void reset(MediaModel *model) override;
};

// MEDIA_ITEM_PREPARE with the platform's values for a preloaded item.
class HarmonyPlayerMediaItemPrepareState : public PlayerMediaItemPrepareState {
public:
    using PlayerMediaItemPrepareState::PlayerMediaItemPrepareState;

protected:
    void reset() override;
};

}  // namespace ZMedia
