#pragma once

#include <cstdint>

#include "component/player/event_funnel_player.h"
#include "harmony/player/z_harmony_player_modules.h"

namespace ZMedia {

// The player as this machine runs it: the platform's states build the
// pipeline on the software decoders, the audio device and the GL
// environments, without the JS binding; it draws into an X window given as
// a surface id. Its events come out through on_player_event.
class HostPlayer : public EventFunnelPlayer {
public:
    using EventFunnelPlayer::EventFunnelPlayer;
    // The loop calls into this class: it must end first. A class that
    // derives from it and hears events does the same in its own destructor.
    ~HostPlayer() override { uninit(); }

    // 0, or an id that names no window, leaves the player without one.
    void set_surface_id(uint64_t surface_id);

protected:
    std::unique_ptr<BaseState> create_init_state() override;
    std::unique_ptr<BaseState> create_prepare_state() override;
    std::unique_ptr<BaseState> create_release_state() override;
    std::unique_ptr<BaseState> create_media_item_prepare_state() override;

private:
    ZHarmonyPlayerModules platform_;
};

}  // namespace ZMedia
