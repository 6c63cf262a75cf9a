#pragma once

#include <mutex>

#include "common/fsm/base_state.h"
#include "common/log/logable.h"
#include "component/player/player_state/player_state_context.h"
#include "module/stream/input_stream_listeners.h"

namespace ZMedia {

class AudioTransformParams;
class MediaModel;
class VideoTransformParams;

// PREPARE: tears down the previous play, opens the model through a new
// input and connects the stages to it, all on the command loop. Rendering
// starts in the state it then posts. The platform fills the per-play
// settings in reset().
class PrepareState : public BaseState, public Logable, public InputStreamOpenInterruptCallback {
public:
    explicit PrepareState(const PlayerStateContext &context);

    // Values: start position, model, audio params, video params, force
    // software decoding, serial.
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override;
    // From the interrupter thread: the open in progress gives up.
    void interrupt() override;
    bool on_interrupt_check() override;

protected:
    virtual void reset(MediaModel *model) = 0;

    PlayerStateContext context_;

private:
    void inner_prepare_task(long start_position);
    // The start seek; false leaves the stages without seek values.
    bool seek_to_start(long start_position, int &serial, long &position, bool &accurate);
    void connect_stages(int serial, long position, bool accurate);
    void post_ready();

    MediaModel *model_ = nullptr;
    AudioTransformParams *audio_params_ = nullptr;
    VideoTransformParams *video_params_ = nullptr;
    bool force_software_decode_ = false;
    int serial_ = 0;

    // Guarded by ready_mutex_.
    std::mutex ready_mutex_;
    bool ready_posted_ = false;

    // Guarded by interrupt_mutex_.
    std::mutex interrupt_mutex_;
    bool interrupted_ = false;
};

}  // namespace ZMedia
