#include "component/player/player_command/prepare_change_state_command.h"

#include "common/model/media_model.h"
#include "common/transform/audio_transform_params.h"
#include "common/transform/video_transform_params.h"

namespace ZMedia {

PrepareChangeStateCommand::PrepareChangeStateCommand(StateManager<PlayerStateEnum> *state_manager,
                                                     long start_position, std::unique_ptr<MediaModel> *model_slot,
                                                     std::unique_ptr<MediaModel> model,
                                                     AudioTransformParams *audio_params,
                                                     VideoTransformParams *video_params, bool force_software_decode,
                                                     int serial)
    : ChangeStateCommand(PlayerCommandKind::PREPARE_CHANGE_STATE, state_manager, serial),
      start_position_(start_position), model_slot_(model_slot), model_(std::move(model)),
      audio_params_(audio_params), video_params_(video_params), force_software_decode_(force_software_decode) {}

PrepareChangeStateCommand::~PrepareChangeStateCommand() = default;

void PrepareChangeStateCommand::change_state() {
    // The slot owns the new model from now on; the old one outlives the
    // teardown of the pipeline that reads it.
    std::unique_ptr<MediaModel> old = std::move(*model_slot_);
    *model_slot_ = std::move(model_);
    state_manager_->add_state_changed_listener(this);
    state_manager_->update_play_state(PlayerStateEnum::PREPARE, 6, start_position_, model_slot_->get(),
                                      audio_params_, video_params_, force_software_decode_, serial);
    state_manager_->remove_state_changed_listener(this);
}

void PrepareChangeStateCommand::on_state_changed(PlayerStateEnum state) {
    std::lock_guard<std::mutex> lock(mutex_);
    entered_ = true;
    if (state == PlayerStateEnum::PREPARE && interrupted_)
        interrupt_prepare_if_entered();
}

bool PrepareChangeStateCommand::interrupt() {
    std::lock_guard<std::mutex> lock(mutex_);
    interrupted_ = true;
    if (entered_)
        interrupt_prepare_if_entered();
    return true;
}

void PrepareChangeStateCommand::interrupt_prepare_if_entered() {
    if (state_manager_->get_current_state() != PlayerStateEnum::PREPARE)
        return;
    if (BaseState *prepare = state_manager_->get_current_state_object())
        prepare->interrupt();
}

}  // namespace ZMedia
