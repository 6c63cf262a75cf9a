// Immediate switches: the new quality is opened at the position (on demand)
// or the live edge (under a new serial) and takes the old one's queues at once.
#include <gtest/gtest.h>

#include "input_harness.h"
#include "switch_rig.h"
#include "switch_sources.h"

namespace ZMedia::test {
namespace {

// One row of the table: where the renditions come from, and the heights that also serve as their
// quality numbers in the rig.
struct ImmediateCase {
    const char *name;
    SwitchSource source;
    int from;
    int to;
};

class ImmediateSwitch : public ::testing::TestWithParam<ImmediateCase> {};

TEST_P(ImmediateSwitch, NewQualityFollowsFromTheKeyFrameBeforeThePosition) {
    const ImmediateCase &c = GetParam();
    SwitchSources sources(c.source);
    SwitchRig rig({{sources.url(c.from), c.from}, {sources.url(c.to), c.to}});
    ASSERT_TRUE(rig.open());
    // Packets carry positions counted from this start time, while the switch takes a position
    // counted from zero. Comparisons with packets therefore add start.
    const int64_t start = rig.composite().get_start_time("main", ZAUDIO_AND_VIDEO);
    ASSERT_TRUE(rig.wait_video_at(start + 1000));
    const int serial_before = rig.composite().get_serial();
    const long position = 3300;
    int id = 0;
    int serial = 0;
    ASSERT_TRUE(rig.composite().switch_quality_immediately("main", ZAUDIO_AND_VIDEO, c.to, 0, 1, position, id, serial));
    // On demand the serial stays as it was, so old and new packets can only be told apart by their
    // quality serial, which is the returned id.
    EXPECT_EQ(serial, serial_before);
    auto started = rig.recorder.of(NOTIFY_QUALITY_SWITCH_START);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].argc, 2);
    EXPECT_EQ(started[0].number(0), c.from);
    EXPECT_EQ(started[0].number(1), id);

    // Waits for video a second past the position, so that the checks below have a run of new
    // frames to look at and not just the first one.
    ASSERT_TRUE(rig.wait_seen([&](const std::vector<SeenPacket> &seen) {
        for (const SeenPacket &p : seen)
            if (p.type == AVMEDIA_TYPE_VIDEO && p.quality_serial == id && p.position >= start + position + 1000)
                return true;
        return false;
    }));
    // An immediate switch reports its start only; the applied event belongs to seamless switches.
    EXPECT_EQ(rig.recorder.count(NOTIFY_QUALITY_SWITCH_APPLIED), 0);
    EXPECT_EQ(rig.recorder.count(NOTIFY_QUALITY_SWITCH_FAILED), 0);
    std::vector<SeenPacket> video = rig.seen(AVMEDIA_TYPE_VIDEO);
    bool in_new = false;
    std::vector<int> fresh;
    for (const SeenPacket &p : video) {
        // Latches at the first packet of the new id. From then on a packet with another id fails
        // the assertion, which proves that nothing of the old quality is left behind the new one
        // in the queue.
        in_new |= p.quality_serial == id;
        ASSERT_EQ(p.quality_serial == id, in_new) << "an old frame after the new quality at " << p.position;
        EXPECT_EQ(p.serial, serial_before);
        if (in_new)
            fresh.push_back(p.index);
    }
    // From the key frame at or before the position, each frame once.
    ASSERT_FALSE(fresh.empty());
    // A key frame (HLS goes back to the start of a segment).
    EXPECT_EQ(fresh.front() % 25, 0);
    // Frames are 40 ms apart with a key frame every 25, so they lie at 0, 1000, 2000 ms and so on.
    // For position 3300 the bounds accept frame 75 (3000 ms) and frame 50 (2000 ms), but neither
    // frame 25 (1000 ms, not above 1300) nor frame 100 (4000 ms, past the position).
    EXPECT_LE(fresh.front() * 40, position);
    EXPECT_GT(fresh.front() * 40, position - 2000);
    for (size_t i = 1; i < fresh.size(); ++i)
        ASSERT_EQ(fresh[i], fresh[i - 1] + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImmediateSwitch,
                         ::testing::Values(ImmediateCase{"Local", SwitchSource::LOCAL_MP4, 180, 540},
                                           ImmediateCase{"Http", SwitchSource::HTTP_MP4, 540, 360},
                                           ImmediateCase{"Hls", SwitchSource::HLS, 360, 180}),
                         [](const auto &info) { return std::string(info.param.name); });

// Both control routes name /high.flv, so the outage hits the stream switched to and leaves the low
// one alone.
constexpr const char *LIVE_ROUTES = R"({
    "/low.flv": {"live": "switch_180.flv", "burst": 40000, "rate": 19000},
    "/high.flv": {"live": "switch_360.flv", "burst": 40000, "rate": 21000},
    "/down": {"live_control": "down", "path": "/high.flv"},
    "/up": {"live_control": "up", "path": "/high.flv"}
})";

TEST(ImmediateLiveSwitch, RaisesTheSerialAndTheNewInputReconnects) {
    InputServer server(LIVE_ROUTES, fixtures_dir());
    SwitchRig rig({{server.url() + "/low.flv", 180}, {server.url() + "/high.flv", 360}}, true);
    ASSERT_TRUE(rig.open());
    // Packets must be flowing before the serial is read, so that the switch acts on a running
    // input.
    ASSERT_TRUE(rig.wait_seen([](const std::vector<SeenPacket> &seen) { return seen.size() > 20; }));
    const int serial_before = rig.composite().get_serial();
    int id = 0;
    int serial = 0;
    ASSERT_TRUE(rig.composite().switch_quality_immediately("main", ZAUDIO_AND_VIDEO, 360, 0, 1, 0, id, serial));
    // Unlike on demand, a live switch raises the serial by one, and the value handed back must be
    // the one the composite now reports.
    EXPECT_EQ(serial, serial_before + 1);
    EXPECT_EQ(rig.composite().get_serial(), serial);
    // Builds the condition for a given serial: more than five data packets each of video and audio
    // in quality 360. The inner lambda copies the wanted serial, because it is used after this
    // call has returned and its parameter is gone.
    auto fresh_with = [&](int wanted) {
        return [=](const std::vector<SeenPacket> &seen) {
            int video = 0;
            int audio = 0;
            for (const SeenPacket &p : seen)
                if (p.flag == WRAPPER_FLAG_DATA && p.serial == wanted && p.quality == 360)
                    (p.type == AVMEDIA_TYPE_VIDEO ? video : audio)++;
            return video > 5 && audio > 5;
        };
    };
    ASSERT_TRUE(rig.wait_seen(fresh_with(serial)));

    // An outage of the new stream: it reconnects under the next serial.
    ASSERT_EQ(server.get("/down"), 204);
    // The read error has to be seen before the stream is brought up again; otherwise the outage
    // could pass unnoticed and no reconnect would follow.
    ASSERT_TRUE(rig.recorder.wait_for_count(NOTIFY_STREAM_READ_ERROR, 1, 10000));
    ASSERT_EQ(server.get("/up"), 204);
    // Searches all events for a reconnect end whose second number is 0 and whose fourth is the
    // next serial. If the switch gave serial 2, this looks for 3.
    ASSERT_TRUE(rig.recorder.wait_until(
        [&](const std::vector<Notification> &events) {
            for (const Notification &e : events)
                if (e.code == NOTIFY_STREAM_RECONNECT_END && e.number(1) == 0 && e.number(3) == serial + 1)
                    return true;
            return false;
        },
        15000));
    // The event alone doesn't prove that data flows again, so packets of both types must also
    // arrive under the raised serial.
    ASSERT_TRUE(rig.wait_seen(fresh_with(serial + 1)));
}

}  // namespace
}  // namespace ZMedia::test
