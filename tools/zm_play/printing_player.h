#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "harmony/player/host_player.h"

namespace ZMedia {

// The host player of the front end: prints every state change and progress
// report, and lets the front end wait for the play to end.
class PrintingPlayer : public HostPlayer {
public:
    using HostPlayer::HostPlayer;
    // The loop and the modules call this class: they end first.
    ~PrintingPlayer() override { uninit(); }

    void on_state_changed(PlayerStateEnum state) override;
    // COMPLETED or MISTAKE, or NONE when neither came in time.
    PlayerStateEnum wait_end(int timeout_ms);
    // -1 until the input is open.
    int64_t duration_ms() const { return duration_ms_; }
    // The codecs of the streams the input skipped, by name, space-separated.
    std::string unsupported_codecs();

protected:
    void on_player_event(const PlayerEvent &event) override;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    PlayerStateEnum end_ = PlayerStateEnum::NONE;
    std::string unsupported_codecs_;
    std::atomic<int64_t> duration_ms_{-1};
};

}  // namespace ZMedia
