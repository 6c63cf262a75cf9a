#pragma once

#include "component/player/player_state/player_state_enum.h"

namespace ZMedia {

// Every kind of player command. Its class name and the states it may run in
// come from one table that every command shares.
enum class PlayerCommandKind : int {
    INIT_CHANGE_STATE,
    PREPARE_CHANGE_STATE,
    MEDIA_ITEM_PREPARE_CHANGE_STATE,
    CHECK_MEDIA_ITEM,
    PLAYING_CHANGE_STATE,
    STOP_CHANGE_STATE,
    FIRST_FRAME_PAUSE_CHANGE_STATE,
    PAUSE_CHANGE_STATE,
    PAUSE_RENDER_CHANGE_STATE,
    COMPLETE_CHANGE_STATE,
    SEEK_CHANGE_STATE,
    END_CHANGE_STATE,
    ERROR_CHANGE_STATE,
    RELEASE_CHANGE_STATE,
    SWITCH_QUALITY_START,
    SWITCH_QUALITY_IMMEDIATELY,
    SWITCH_QUALITY_END,
    CHANGE_SPEED,
    INPUT_STREAM_CHANGE_SERIAL,
    CHANGE_CANVAS_RENDER_ENVIROMENT,
    CHANGE_VIDEO_TRANSFORM_PARAMS,
    SYNCH_RENDER_SIZE,
    CHANGE_RENDER_RATIO,
    ENTER_FOREGROUND,
    ENTER_BACKGROUND,
    CHANGE_START_ACTION,
    CHANGE_SUBTITLE,
    CHANGE_SUBTITLE_ENABLE,
    CHANGE_DECODER_TYPE,
    CHANGE_SEEK_MODE,
    CHANGE_VOLUME,
    CHANGE_MUTE,
    CHANGE_AUDIO_DATA_CALLBACK_ENABLE,
};

constexpr int PLAYER_COMMAND_KIND_COUNT =
    static_cast<int>(PlayerCommandKind::CHANGE_AUDIO_DATA_CALLBACK_ENABLE) + 1;

const char *get_player_command_name(PlayerCommandKind kind);
bool is_player_command_allowed(PlayerCommandKind kind, PlayerStateEnum state);

}  // namespace ZMedia
