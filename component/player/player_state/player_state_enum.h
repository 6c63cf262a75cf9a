#pragma once

namespace ZMedia {

enum class PlayerStateEnum : int {
    NONE = 0,
    INIT = 1,
    PREPARE = 2,
    FIRST_FRAME_PAUSE = 3,
    PLAYING = 4,
    PAUSED = 5,
    PAUSED_RENDER = 6,
    COMPLETED = 7,
    SEEKING = 8,
    STOPPED = 9,
    MISTAKE = 10,
    END = 11,
    MEDIA_ITEM_PREPARE = 12,
    RELEASE = 13,
};

constexpr int PLAYER_STATE_COUNT = 14;

// The name reports and logs print for a state; "" for any other value.
const char *get_player_state_name(PlayerStateEnum state);

}  // namespace ZMedia
