/*
 * Applies the speed the audio params hold when the command runs, not when it was made, so two
 * quick changes may both apply the later one. The report goes out even without a pre-transformer
 * or clock manager.
 */
#include "component/player/player_command/change_speed_command.h"

#include "common/notify/notify_keys.h"
#include "common/transform/audio_transform_params.h"
#include "component/player/player_notify.h"
#include "module/clock/sync_clock_manager.h"
#include "module/pretransformer/pre_transformer.h"

namespace ZMedia {

void ChangeSpeedCommand::execute() {
    if (modules_->pre_transformer)
        modules_->pre_transformer->update_audio_transform_params(params_);
    if (modules_->clock_manager)
        modules_->clock_manager->set_speed(params_->speed());
    notify_player(listener_, NotifyKeys::global(), NOTIFY_SPEED_CHANGED, static_cast<double>(params_->speed()));
}

}  // namespace ZMedia
