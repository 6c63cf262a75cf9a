#pragma once

#include "component/player/player_state/preparing_state.h"

namespace ZMedia {

// MEDIA_ITEM_PREPARE: as PREPARE with the input, detector and model that a
// media item opened and buffered ahead; the item is told it was used. Waits
// for the detector's buffering end in every case, live included. The
// platform fills the per-play settings in reset().
class PlayerMediaItemPrepareState : public PreparingState {
public:
    explicit PlayerMediaItemPrepareState(const PlayerStateContext &context)
        : PreparingState(context, "PlayerMediaItemPrepareState::on_cache_chain_changed success") {}

    // Values: item, audio params, video params, model, the rest of the hand-over, serial.
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override;

protected:
    virtual void reset() = 0;
};

}  // namespace ZMedia
