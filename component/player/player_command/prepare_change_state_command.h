#pragma once

#include <memory>
#include <mutex>

#include "common/fsm/state_changed_listener.h"
#include "component/player/player_command/change_state_command.h"

namespace ZMedia {

class AudioTransformParams;
class MediaModel;
class VideoTransformParams;

// Puts the model into the player's slot and enters PREPARE, which opens it.
// An interrupt that comes before PREPARE was entered still reaches it before
// its open begins. A command that never ran frees its model.
class PrepareChangeStateCommand : public ChangeStateCommand, public StateChangedListener<PlayerStateEnum> {
public:
    PrepareChangeStateCommand(StateManager<PlayerStateEnum> *state_manager, long start_position,
                              std::unique_ptr<MediaModel> *model_slot, std::unique_ptr<MediaModel> model,
                              AudioTransformParams *audio_params, VideoTransformParams *video_params,
                              bool force_software_decode, int serial);
    ~PrepareChangeStateCommand() override;

    bool interrupt() override;
    void on_state_changed(PlayerStateEnum state) override;

protected:
    void change_state() override;

private:
    // Under mutex_.
    void interrupt_prepare_if_entered();

    const long start_position_;
    std::unique_ptr<MediaModel> *const model_slot_;
    std::unique_ptr<MediaModel> model_;
    AudioTransformParams *const audio_params_;
    VideoTransformParams *const video_params_;
    const bool force_software_decode_;

    // Guarded by mutex_.
    std::mutex mutex_;
    bool interrupted_ = false;
    bool entered_ = false;
};

}  // namespace ZMedia
