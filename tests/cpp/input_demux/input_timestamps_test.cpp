// An input's timestamps across discontinuities, from the packets it sends.
#include <algorithm>
#include <map>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/avutil.h>
}

#include "input_harness.h"
#include "module/stream/timestamp_continuity.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

// The rule alone, on packets of two streams (time base 1/1000).
TEST(TimestampContinuity, OneOffsetMovesEveryStreamAcrossAJump) {
    struct Packet {
        int stream;
        int64_t dts;
        int64_t expected;
    };
    struct Case {
        const char *name;
        std::vector<Packet> packets;
    };
    const Case cases[] = {
        {"steady", {{0, 0, 0}, {1, 10, 10}, {0, 40, 40}, {1, 50, 50}}},
        {"restart backwards", {{0, 10000, 10000}, {1, 10010, 10010}, {0, 10040, 10040}, {0, 0, 10080},
                               {1, 20, 10100}, {0, 40, 10120}}},
        // The other stream's first packet after the join would land 30 ms behind its own
        // end: both move on by those 30 ms.
        {"the other stream is not sent back", {{0, 10000, 10000}, {1, 10000, 10000}, {0, 10040, 10040},
                                               {1, 10040, 10040}, {0, 0, 10080}, {1, -30, 10080}, {0, 40, 10150}}},
        {"forward jump past 10 s", {{0, 0, 0}, {0, 40, 40}, {1, 30, 30}, {0, 1000000, 80}, {1, 1000000, 80}}},
        {"forward gap under 10 s is kept", {{0, 0, 0}, {0, 40, 40}, {0, 9000, 9000}}},
        {"small step back is left alone", {{0, 0, 0}, {0, 1000, 1000}, {1, 900, 900}, {1, 600, 600}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TimestampContinuity continuity;
        for (size_t i = 0; i < c.packets.size(); ++i) {
            AVPacket *packet = av_packet_alloc();
            packet->dts = packet->pts = c.packets[i].dts;
            packet->duration = 40;
            continuity.apply(c.packets[i].stream, packet, AVRational{1, 1000});
            EXPECT_EQ(packet->dts, c.packets[i].expected) << "packet " << i;
            EXPECT_EQ(packet->pts, c.packets[i].expected) << "packet " << i;
            av_packet_free(&packet);
        }
    }
}

TEST(TimestampContinuity, ResetGoesBackToTheInputsOwnTimeline) {
    TimestampContinuity continuity;
    AVPacket *packet = av_packet_alloc();
    for (int64_t dts : {10000, 0}) {
        packet->dts = packet->pts = dts;
        packet->duration = 40;
        continuity.apply(0, packet, AVRational{1, 1000});
    }
    EXPECT_EQ(packet->dts, 10040);
    continuity.reset();
    packet->dts = packet->pts = 40;
    continuity.apply(0, packet, AVRational{1, 1000});
    EXPECT_EQ(packet->dts, 40);
    EXPECT_EQ(continuity.offset_us(), 0);
    av_packet_free(&packet);
}


// Inputs whose timestamps restart, jump, wrap or start below zero: the
// packets of every stream stay continuous, with no step over a second, the
// streams stay in step, and what they cover is the content's length.
TEST(InputTimestamps, DiscontinuitiesKeepEveryStreamContinuous) {
    struct Case {
        const char *file;
        long content_ms;
    };
    const Case cases[] = {
        {"ts_disc/restart.ts", 6000}, {"ts_disc/jump.ts", 6000}, {"ts_disc/wrap.ts", 3000},
        {"ts_disc/disc.m3u8", 6000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto element = make_element(fixture(c.file));
        InputHarness harness;
        ASSERT_TRUE(harness.open(element.get()));
        ASSERT_TRUE(harness.input().start());
        TakenByType taken;
        ASSERT_TRUE(collect(harness.takers(), taken,
                            [](const TakenByType &t) { return ended(t, {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}); },
                            10000));
        std::map<AVMediaType, std::vector<long>> positions;
        for (auto &[type, packets] : taken)
            for (const TakenPacket &packet : packets)
                if (packet.flag == WRAPPER_FLAG_DATA)
                    positions[type].push_back(packet.position);
        // Video comes in decode order: its presentation times, sorted, must be as steady.
        std::sort(positions[AVMEDIA_TYPE_VIDEO].begin(), positions[AVMEDIA_TYPE_VIDEO].end());
        for (auto &[type, list] : positions) {
            SCOPED_TRACE(av_get_media_type_string(type));
            ASSERT_GT(list.size(), 10u);
            for (size_t i = 1; i < list.size(); ++i) {
                EXPECT_GE(list[i], list[i - 1]) << "packet " << i;
                EXPECT_LE(list[i] - list[i - 1], 1000) << "packet " << i;
            }
            // One audio packet holds several frames: the last covers up to ~200 ms more.
            EXPECT_NEAR(list.back() - list.front(), c.content_ms, 250);
        }
        EXPECT_NEAR(positions[AVMEDIA_TYPE_AUDIO].front(), positions[AVMEDIA_TYPE_VIDEO].front(), 250);
        EXPECT_NEAR(positions[AVMEDIA_TYPE_AUDIO].back(), positions[AVMEDIA_TYPE_VIDEO].back(), 250);
        harness.input().stop();
    }
}

}  // namespace
}  // namespace ZMedia::test
