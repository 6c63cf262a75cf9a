// The names the quality reports print for events and values.
#include <gtest/gtest.h>

#include <string>

#include "common/model/network_type.h"
#include "common/model/seek_type_setting.h"
#include "common/model/url_type.h"
#include "component/apm/apm_event_id.h"
#include "component/player/player_state/player_state_enum.h"

namespace ZMedia::test {
namespace {

struct Name {
    int value;
    std::string name;
};

TEST(ApmNames, EveryValueHasItsNameAndOthersNone) {
    const Name events[] = {{0, "player.none"},
                           {1, "player.play_start"},
                           {2, "player.item_play_start"},
                           {3, "player.play_end"},
                           {4, "player.item_play_end"},
                           {5, "player.tcp_start"},
                           {6, "player.tcp_end"},
                           {7, "player.buffer_start"},
                           {8, "player.buffer_end"},
                           {9, "player.seek_start"},
                           {10, "player.seek_end"},
                           {11, "player.stop"},
                           {12, "player.release"},
                           {13, "player.end"},
                           {14, ""},
                           {15, ""},
                           {16, "player.switch_quality_start"},
                           {17, "player.switch_quality_end"},
                           {18, "player.http_start"},
                           {19, "player.http_end"},
                           {20, ""},
                           {-1, ""}};
    for (const Name &n : events)
        EXPECT_EQ(get_event_name(static_cast<ApmEventID>(n.value)), n.name) << n.value;
    const Name networks[] = {{0, "unknown"}, {1, "WIFI"}, {2, "MOBILE"}, {3, ""}, {5, ""}, {-1, ""}};
    for (const Name &n : networks)
        EXPECT_EQ(get_network_type_name(static_cast<NetworkType>(n.value)), n.name) << n.value;
    const Name url_types[] = {{0, "ZAUDIO_AND_VIDEO"}, {1, "ZAUDIO"}, {2, "ZVIDEO"}, {3, "ZURLTYPE_INVALID"},
                              {4, ""},                 {-1, ""}};
    for (const Name &n : url_types)
        EXPECT_EQ(get_url_type_name(static_cast<URLType>(n.value)), n.name) << n.value;
    const Name seek_modes[] = {{0, "NORMAL"}, {1, "ACCURATE"}, {2, ""}, {-1, ""}};
    for (const Name &n : seek_modes)
        EXPECT_EQ(get_seek_mode_name(static_cast<SeekTypeSetting>(n.value)), n.name) << n.value;
    EXPECT_STREQ(get_player_state_name(PlayerStateEnum::MEDIA_ITEM_PREPARE), "MEDIA_ITEM_PREPARE");
    EXPECT_STREQ(get_player_state_name(static_cast<PlayerStateEnum>(14)), "");
}

}  // namespace
}  // namespace ZMedia::test
