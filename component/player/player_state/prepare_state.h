#pragma once

#include <mutex>

#include "component/player/player_state/preparing_state.h"
#include "module/stream/input_stream_listeners.h"

namespace ZMedia {

// PREPARE: tears down the previous play, opens the model through a new
// input and connects the stages to it, all on the command loop. Rendering
// starts in the state it then posts. The platform fills the per-play
// settings in reset().
class PrepareState : public PreparingState, public InputStreamOpenInterruptCallback {
public:
    explicit PrepareState(const PlayerStateContext &context)
        : PreparingState(context, "PrepareState::on_cache_chain_changed success") {}

    // Values: start position, model, audio params, video params, force
    // software decoding, serial.
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override;
    // From the interrupter thread: the open in progress gives up.
    void interrupt() override;
    bool on_interrupt_check() override;

protected:
    virtual void reset(MediaModel *model) = 0;

private:
    void inner_prepare_task(long start_position);
    // The start seek; the serial is -1 when the stages get no seek values.
    void seek_to_start(long start_position, int &serial, long &position, bool &accurate);

    MediaModel *model_ = nullptr;
    AudioTransformParams *audio_params_ = nullptr;
    VideoTransformParams *video_params_ = nullptr;
    bool force_software_decode_ = false;

    // Guarded by interrupt_mutex_.
    std::mutex interrupt_mutex_;
    bool interrupted_ = false;
};

}  // namespace ZMedia
