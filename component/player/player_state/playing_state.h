#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "common/fsm/base_state.h"
#include "common/notify/i_notify_listener.h"
#include "component/detector/i_cache_chain_consume_listener.h"
#include "component/player/player_state/player_state_context.h"

namespace ZMedia {

// PLAYING: input, decoding, audio chain and renders all run; on-demand
// playback holds while the caches refill, and decoding steps down when the
// picture falls well behind the sound.
class PlayingState : public BaseState, public INotifyListener, public ICacheChainConsumeListener {
public:
    static constexpr size_t LAG_WINDOW = 30;
    static constexpr int64_t LAG_LIMIT_MS = 500;

    explicit PlayingState(const PlayerStateContext &context) : context_(context) {}
    // Value: is_live.
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override;
    // From the detector's thread; acts only while the state is current.
    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id, int stream_index,
                   AVMediaType media_type, NotifyType code, int argc, const NotifyArgs &args) override;
    // From a render's thread.
    void on_consume_progress_changed(long video_position, long audio_position) override;

private:
    PlayerStateContext context_;
    bool is_live_ = false;

    // Guarded by active_mutex_, which the buffering handler holds while it
    // acts: once the exit cleared the flag no late report pauses or resumes.
    std::mutex active_mutex_;
    bool active_ = false;
    bool buffering_ = false;

    // Kept across entries and plays. Guarded by lag_mutex_.
    std::mutex lag_mutex_;
    bool downgrade_allowed_ = true;
    std::deque<int64_t> lag_window_;
};

}  // namespace ZMedia
