#pragma once

#include <memory>
#include <string>

#include "common/notify/notify_type.h"
#include "component/player/media_item/z_media_item_modules.h"
#include "component/player/player_command/i_player_command.h"
#include "component/player/player_state/player_state_context.h"

namespace ZMedia {

class AudioTransformParams;
class INotifyListener;
class IPlayerCommandHandler;
class MediaModel;
class VideoTransformParams;
class ZMediaItemImpl;

// Creates the player's commands; each takes what its constructor takes.
struct PlayerCommandFactory {
    using Manager = StateManager<PlayerStateEnum>;
    using Command = std::unique_ptr<IPlayerCommand>;
    using ModelSlot = std::unique_ptr<MediaModel>;

    static Command create_init_change_state_command(Manager *manager);
    static Command create_playing_change_state_command(Manager *manager, bool is_live, int serial);
    static Command create_prepare_change_state_command(Manager *manager, long start_position, ModelSlot *slot,
                                                       ModelSlot model, AudioTransformParams *audio_params,
                                                       VideoTransformParams *video_params,
                                                       bool force_software_decode, int serial);
    static Command create_pause_render_change_state_command(Manager *manager, int serial);
    static Command create_stop_change_state_command(Manager *manager, ModelSlot *slot);
    static Command create_first_frame_pause_change_state_command(Manager *manager, int serial);
    static Command create_pause_change_state_command(Manager *manager, int serial);
    static Command create_complete_change_state_command(Manager *manager, int serial);
    static Command create_seek_change_state_command(Manager *manager, long position, const ZPlayerSettings *settings,
                                                    int serial);
    static Command create_error_change_state_command(Manager *manager, NotifyType code);
    static Command create_release_change_state_command(Manager *manager, ModelSlot *slot);
    static Command create_end_change_state_command(Manager *manager);
    static Command create_change_speed_command(ZPlayerModules *modules, AudioTransformParams *params,
                                               INotifyListener *listener);
    static Command create_change_video_transform_param_command(ZPlayerModules *modules,
                                                               const VideoTransformParams &params);
    static Command create_synch_render_size_command(ZPlayerModules *modules, int width, int height);
    static Command create_change_render_ratio_command(ZPlayerModules *modules, int ratio);
    static Command create_change_decoder_type_command(ZPlayerSettings *settings, int type);
    static Command create_change_start_action_command(ZPlayerSettings *settings, int action);
    static Command create_change_seek_mode_command(ZPlayerSettings *settings, int mode);
    static Command create_media_item_prepare_command(Manager *manager, ModelSlot *slot, ZMediaItemImpl *item,
                                                     MediaItemHandOver hand_over,
                                                     AudioTransformParams *audio_params,
                                                     VideoTransformParams *video_params, int serial);
    static Command create_media_item_check_command(ZMediaItemImpl *item, IPlayerCommandHandler *handler,
                                                   Manager *manager, ModelSlot *slot,
                                                   AudioTransformParams *audio_params,
                                                   VideoTransformParams *video_params, int serial, BaseLog *log);
    static Command create_change_volume_command(ZPlayerModules *modules, int volume);
    static Command create_change_mute_command(ZPlayerModules *modules, bool mute);
    static Command create_change_subtitle_command(ZPlayerModules *modules, const std::string &name);
    static Command create_change_subtitle_enable_command(ZPlayerModules *modules, bool enable);
    static Command create_change_audio_data_callback_enable_command(ZPlayerModules *modules, bool enable);
};

}  // namespace ZMedia
