/*
 * Looks up an event's name in a table indexed by its id, so the entries must keep the order of the
 * enum's values.
 */
#include "component/apm/apm_event_id.h"

namespace ZMedia {

const char *get_event_name(ApmEventID id) {
    // The two empty entries hold places 14 and 15; without them id 16 would not reach
    // "player.switch_quality_start".
    static const char *const names[] = {
        "player.none",       "player.play_start",   "player.item_play_start",      "player.play_end",
        "player.item_play_end", "player.tcp_start", "player.tcp_end",              "player.buffer_start",
        "player.buffer_end", "player.seek_start",   "player.seek_end",             "player.stop",
        "player.release",    "player.end",          "",                            "",
        "player.switch_quality_start", "player.switch_quality_end", "player.http_start", "player.http_end",
    };
    int value = id;
    return value >= 0 && value < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[value] : "";
}

}  // namespace ZMedia
