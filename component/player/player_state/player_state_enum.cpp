/*
 * Turns a player state into its printable name by using the enum's number as an index into a fixed
 * table.
 */
#include "component/player/player_state/player_state_enum.h"

namespace ZMedia {

const char *get_player_state_name(PlayerStateEnum state) {
    // The order must follow the enum's values: 8 gives "SEEKING", while 14 or -1 fails the range
    // check below and gives "".
    static const char *const names[PLAYER_STATE_COUNT] = {
        "NONE",      "INIT",    "PREPARE", "FIRST_FRAME_PAUSE", "PLAYING", "PAUSED",
        "PAUSED_RENDER", "COMPLETED", "SEEKING", "STOPPED", "MISTAKE", "END",
        "MEDIA_ITEM_PREPARE", "RELEASE",
    };
    int value = static_cast<int>(state);
    return value >= 0 && value < PLAYER_STATE_COUNT ? names[value] : "";
}

}  // namespace ZMedia
