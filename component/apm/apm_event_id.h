#pragma once

namespace ZMedia {

// The quality events; 14 and 15 name none.
enum ApmEventID : int {
    APM_EVENT_NONE = 0,
    APM_EVENT_PLAY_START = 1,
    APM_EVENT_ITEM_PLAY_START = 2,
    APM_EVENT_PLAY_END = 3,
    APM_EVENT_ITEM_PLAY_END = 4,
    APM_EVENT_TCP_START = 5,
    APM_EVENT_TCP_END = 6,
    APM_EVENT_BUFFER_START = 7,
    APM_EVENT_BUFFER_END = 8,
    APM_EVENT_SEEK_START = 9,
    APM_EVENT_SEEK_END = 10,
    APM_EVENT_STOP = 11,
    APM_EVENT_RELEASE = 12,
    APM_EVENT_END = 13,
    APM_EVENT_SWITCH_QUALITY_START = 16,
    APM_EVENT_SWITCH_QUALITY_END = 17,
    APM_EVENT_HTTP_START = 18,
    APM_EVENT_HTTP_END = 19,
};

// "player.play_start" and so on; "" for 14, 15 and any value outside 0 to 19.
const char *get_event_name(ApmEventID id);

}  // namespace ZMedia
