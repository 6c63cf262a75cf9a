#include "component/player/player_command/player_command_factory.h"

#include "common/model/media_model.h"
#include "component/player/player_command/change_audio_render_commands.h"
#include "component/player/player_command/change_canvas_commands.h"
#include "component/player/player_command/change_subtitle_commands.h"
#include "component/player/player_command/change_setting_commands.h"
#include "component/player/player_command/change_speed_command.h"
#include "component/player/player_command/change_state_command.h"
#include "component/player/player_command/error_change_state_command.h"
#include "component/player/player_command/player_check_media_item_command.h"
#include "component/player/player_command/player_release_change_state_command.h"
#include "component/player/player_command/playing_change_state_command.h"
#include "component/player/player_command/prepare_change_state_command.h"
#include "component/player/player_command/seek_change_state_command.h"
#include "component/player/player_command/stop_change_state_command.h"
#include "component/player/player_command/switch_quality_commands.h"

namespace ZMedia {

using F = PlayerCommandFactory;

F::Command F::create_init_change_state_command(Manager *manager) {
    return std::make_unique<InitChangeStateCommand>(manager);
}
F::Command F::create_playing_change_state_command(Manager *manager, bool is_live, int serial) {
    return std::make_unique<PlayingChangeStateCommand>(manager, is_live, serial);
}
F::Command F::create_prepare_change_state_command(Manager *manager, long start_position, ModelSlot *slot,
                                                  ModelSlot model, AudioTransformParams *audio_params,
                                                  VideoTransformParams *video_params, bool force_software_decode,
                                                  int serial) {
    return std::make_unique<PrepareChangeStateCommand>(manager, start_position, slot, std::move(model),
                                                       audio_params, video_params, force_software_decode, serial);
}
F::Command F::create_pause_render_change_state_command(Manager *manager, int serial) {
    return std::make_unique<PauseRenderChangeStateCommand>(manager, serial);
}
F::Command F::create_stop_change_state_command(Manager *manager, ModelSlot *slot) {
    return std::make_unique<StopChangeStateCommand>(manager, slot);
}
F::Command F::create_first_frame_pause_change_state_command(Manager *manager, int serial) {
    return std::make_unique<FirstFramePauseChangeStateCommand>(manager, serial);
}
F::Command F::create_pause_change_state_command(Manager *manager, int serial) {
    return std::make_unique<PauseChangeStateCommand>(manager, serial);
}
F::Command F::create_complete_change_state_command(Manager *manager, int serial) {
    return std::make_unique<CompleteChangeStateCommand>(manager, serial);
}
F::Command F::create_seek_change_state_command(Manager *manager, long position, const ZPlayerSettings *settings,
                                               int serial) {
    return std::make_unique<SeekChangeStateCommand>(manager, position, settings, serial);
}
F::Command F::create_error_change_state_command(Manager *manager, NotifyType code) {
    return std::make_unique<ErrorChangeStateCommand>(manager, code);
}
F::Command F::create_release_change_state_command(Manager *manager, ModelSlot *slot) {
    return std::make_unique<PlayerReleaseChangeStateCommand>(manager, slot);
}
F::Command F::create_end_change_state_command(Manager *manager) {
    return std::make_unique<EndChangeStateCommand>(manager);
}
F::Command F::create_change_speed_command(ZPlayerModules *modules, AudioTransformParams *params,
                                          INotifyListener *listener) {
    return std::make_unique<ChangeSpeedCommand>(modules, params, listener);
}
F::Command F::create_change_decoder_type_command(ZPlayerSettings *settings, int type) {
    return std::make_unique<ChangeDecoderTypeCommand>(settings, type);
}
F::Command F::create_change_start_action_command(ZPlayerSettings *settings, int action) {
    return std::make_unique<ChangeStartActionCommand>(settings, action);
}
F::Command F::create_change_seek_mode_command(ZPlayerSettings *settings, int mode) {
    return std::make_unique<ChangeSeekModeCommand>(settings, mode);
}
F::Command F::create_media_item_prepare_command(Manager *manager, ModelSlot *slot, ZMediaItemImpl *item,
                                                MediaItemHandOver hand_over, AudioTransformParams *audio_params,
                                                VideoTransformParams *video_params, int serial) {
    return std::make_unique<PlayerMediaItemPrepareChangeStateCommand>(manager, slot, item, std::move(hand_over),
                                                                      audio_params, video_params, serial);
}
F::Command F::create_media_item_check_command(ZMediaItemImpl *item, IPlayerCommandHandler *handler,
                                              Manager *manager, ModelSlot *slot, AudioTransformParams *audio_params,
                                              VideoTransformParams *video_params, int serial, BaseLog *log) {
    return std::make_unique<PlayerCheckMediaItemCommand>(item, handler, manager, slot, audio_params, video_params,
                                                         serial, log);
}
F::Command F::create_switch_quality_start_command(ZPlayerModules *modules, const ZPlayerSettings *settings,
                                                  INotifyListener *listener, const std::string &user_type,
                                                  URLType url_type, int quality, long current_position, long duration,
                                                  int pending_switches, BaseLog *log, int serial) {
    return std::make_unique<PlayerSwitchQualityStartCommand>(modules, settings, listener, user_type, url_type, quality,
                                                             current_position, duration, pending_switches, log, serial);
}
F::Command F::create_switch_quality_end_command(ZPlayerModules *modules, const std::string &user_type,
                                                URLType url_type, long old_end_position, long new_first_position,
                                                long current_position, int quality_serial, BaseLog *log, int serial,
                                                StaleGuard guard) {
    return std::make_unique<PlayerSwitchQualityEndCommand>(modules, user_type, url_type, old_end_position,
                                                           new_first_position, current_position, quality_serial, log,
                                                           serial, guard);
}
F::Command F::create_switch_quality_immediately_command(ZPlayerModules *modules, const ZPlayerSettings *settings,
                                                        INotifyListener *listener, const std::string &user_type,
                                                        URLType url_type, int quality, int serial,
                                                        long current_position) {
    return std::make_unique<PlayerSwitchQualityImmediatelyCommand>(modules, settings, listener, user_type, url_type,
                                                                   quality, serial, current_position);
}
F::Command F::create_input_stream_change_serial_command(ZPlayerModules *modules, int new_serial, StaleGuard guard) {
    return std::make_unique<PlayerInputStreamChangeSerialCommand>(modules, new_serial, guard);
}
F::Command F::create_change_video_transform_param_command(ZPlayerModules *modules,
                                                          const VideoTransformParams &params) {
    return std::make_unique<ChangeVideoTransformParamsCommand>(modules, params);
}
F::Command F::create_synch_render_size_command(ZPlayerModules *modules, int width, int height) {
    return std::make_unique<SynchRenderSizeCommand>(modules, width, height);
}
F::Command F::create_change_render_ratio_command(ZPlayerModules *modules, int ratio) {
    return std::make_unique<ChangeRenderRatioCommand>(modules, ratio);
}
F::Command F::create_change_volume_command(ZPlayerModules *modules, int volume) {
    return std::make_unique<ChangeVolumeCommand>(modules, volume);
}
F::Command F::create_change_mute_command(ZPlayerModules *modules, bool mute) {
    return std::make_unique<ChangeMuteCommand>(modules, mute);
}
F::Command F::create_change_subtitle_command(ZPlayerModules *modules, const std::string &name) {
    return std::make_unique<ChangeSubtitleCommand>(modules, name);
}
F::Command F::create_change_subtitle_enable_command(ZPlayerModules *modules, bool enable) {
    return std::make_unique<ChangeSubtitleEnableCommand>(modules, enable);
}
F::Command F::create_change_audio_data_callback_enable_command(ZPlayerModules *modules, bool enable) {
    return std::make_unique<ChangeAudioDataCallbackEnableCommand>(modules, enable);
}

}  // namespace ZMedia
