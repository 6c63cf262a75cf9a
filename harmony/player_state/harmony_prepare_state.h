#pragma once

#include "component/player/player_state/media_item_prepare_state.h"
#include "component/player/player_state/prepare_state.h"

namespace ZMedia {

struct ZHarmonyPlayerModules;

// PREPARE with the platform's per-play queue sizes, buffering thresholds and
// texture pool.
class HarmonyPrepareState : public PrepareState {
public:
    HarmonyPrepareState(const PlayerStateContext &context, ZHarmonyPlayerModules *platform)
        : PrepareState(context), platform_(platform) {}

protected:
    void reset(MediaModel *model) override;

private:
    ZHarmonyPlayerModules *const platform_;
};

// MEDIA_ITEM_PREPARE with the platform's values for a preloaded item.
class HarmonyPlayerMediaItemPrepareState : public PlayerMediaItemPrepareState {
public:
    HarmonyPlayerMediaItemPrepareState(const PlayerStateContext &context, ZHarmonyPlayerModules *platform)
        : PlayerMediaItemPrepareState(context), platform_(platform) {}

protected:
    void reset() override;

private:
    ZHarmonyPlayerModules *const platform_;
};

}  // namespace ZMedia
