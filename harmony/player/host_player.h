#pragma once

#include "component/player/event_funnel_player.h"

namespace ZMedia {

// The player as this machine runs it: the platform's states build the
// pipeline on the software decoders and the audio device, without the JS
// binding. Its events come out through on_player_event.
class HostPlayer : public EventFunnelPlayer {
public:
    using EventFunnelPlayer::EventFunnelPlayer;
    // The loop calls into this class: it must end first. A class that
    // derives from it and hears events does the same in its own destructor.
    ~HostPlayer() override { uninit(); }

protected:
    std::unique_ptr<BaseState> create_init_state() override;
    std::unique_ptr<BaseState> create_prepare_state() override;
    std::unique_ptr<BaseState> create_release_state() override;
    std::unique_ptr<BaseState> create_media_item_prepare_state() override;
};

}  // namespace ZMedia
