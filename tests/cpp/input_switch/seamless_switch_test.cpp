// Seamless switches on real renditions: the old quality plays on until its
// input passes the position, then what the new one pre-buffered follows in the
// same queues, and the drawn frame indices run on without a gap or a repeat.
#include <gtest/gtest.h>

#include "switch_rig.h"
#include "switch_sources.h"

namespace ZMedia::test {
namespace {

// One row of the table: a source and the two heights to go between, which double as quality
// numbers.
struct SeamlessCase {
    const char *name;
    SwitchSource source;
    int from;
    int to;
};

class SeamlessSwitch : public ::testing::TestWithParam<SeamlessCase> {};

TEST_P(SeamlessSwitch, NewQualityJoinsAtTheFirstPositionWithoutGapOrRepeat) {
    const SeamlessCase &c = GetParam();
    SwitchSources sources(c.source);
    SwitchRig rig({{sources.url(c.from), c.from}, {sources.url(c.to), c.to}});
    ASSERT_TRUE(rig.open());
    const int64_t start = rig.composite().get_start_time("main", ZAUDIO_AND_VIDEO);
    ASSERT_TRUE(rig.wait_video_at(start + 1000));
    rig.hold();
    // Counted from zero, as in the request; the events and packets have the start time added.
    const long position = 6000;
    ASSERT_TRUE(rig.composite().switch_quality_seamless_with_gop_unaligned("main", ZAUDIO_AND_VIDEO, c.to,
                                                                           position, 0, 1));
    rig.release();
    ASSERT_TRUE(rig.recorder.wait_for_count(NOTIFY_QUALITY_SWITCH_APPLIED, 1, 20000));

    auto started = rig.recorder.of(NOTIFY_QUALITY_SWITCH_START);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].quality, c.to);
    EXPECT_EQ(started[0].argc, 3);
    EXPECT_EQ(started[0].number(0), c.from);
    // The seamless call returns only success or failure, so the switch id has to come from the
    // start event. The checks on packets below depend on it.
    const int id = static_cast<int>(started[0].number(1));
    Notification applied = rig.recorder.of(NOTIFY_QUALITY_SWITCH_APPLIED)[0];
    EXPECT_LT(started[0].time, applied.time);
    // The start event is filed under the quality being switched to, the applied event under the
    // one being left.
    EXPECT_EQ(applied.quality, c.from);
    EXPECT_EQ(applied.number(0), id);
    // Both on the packets' timeline.
    EXPECT_EQ(applied.number(1), position + start);
    // The position where the new quality really takes over, at or before the requested one. The
    // joins of picture and sound are measured against this value, not against the request.
    const int64_t first = applied.number(2);
    EXPECT_LE(first, position + start);
    EXPECT_EQ(rig.recorder.count(NOTIFY_QUALITY_SWITCH_FAILED), 0);

    ASSERT_TRUE(rig.wait_seen([&](const std::vector<SeenPacket> &seen) {
        for (const SeenPacket &p : seen)
            if (p.type == AVMEDIA_TYPE_VIDEO && p.quality_serial == id && p.position >= first + 2000)
                return true;
        return false;
    }));
    // Video and audio are checked apart, each with its own latch, since the two types need not
    // cross over at the same packet. Before the join packets carry quality serial 0, after it the
    // id of the switch, with no way back.
    for (AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
        bool in_new = false;
        for (const SeenPacket &p : rig.seen(type)) {
            in_new |= p.quality_serial == id;
            EXPECT_EQ(p.quality, in_new ? c.to : c.from) << "type " << type << " at " << p.position;
            EXPECT_EQ(p.quality_serial, in_new ? id : 0);
        }
        EXPECT_TRUE(in_new);
    }

    std::vector<SeenPacket> video = rig.seen(AVMEDIA_TYPE_VIDEO);
    std::vector<int> drawn = drawn_through_join(video, id, first);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), 0);
    // With the first index 0 and each next one higher by exactly one, a dropped frame shows as a
    // step of 2 and a repeated one as a step of 0.
    for (size_t i = 1; i < drawn.size(); ++i)
        ASSERT_EQ(drawn[i], drawn[i - 1] + 1) << "drawn frame " << i;
    std::vector<SeenPacket> fresh = rig.seen(AVMEDIA_TYPE_VIDEO, id);
    ASSERT_FALSE(fresh.empty());
    // The new quality may begin earlier than the join, so the loop below passes over its packets
    // before that point to find the first one that counts.
    EXPECT_LE(fresh.front().position, first);
    long first_drawn_new = -1;
    for (const SeenPacket &p : fresh)
        if (p.position >= first) {
            first_drawn_new = p.position;
            break;
        }
    EXPECT_GE(first_drawn_new, first);
    // Less than one frame of 40 ms may lie between the join and the next new frame. With a join at
    // 6000 a frame at 6039 passes, while one at 6040 would mean that a frame is missing.
    EXPECT_LT(first_drawn_new, first + 40);

    // The sound has no hole: the old quality's reaches the first position, the new one's starts by it.
    long old_audio_end = -1;
    // Takes the largest end, position plus duration, because a packet that starts before the join
    // can still sound across it.
    for (const SeenPacket &p : rig.seen(AVMEDIA_TYPE_AUDIO))
        if (p.quality_serial != id)
            old_audio_end = std::max(old_audio_end, p.position + p.duration);
    EXPECT_GE(old_audio_end, first);
    std::vector<SeenPacket> fresh_audio = rig.seen(AVMEDIA_TYPE_AUDIO, id);
    ASSERT_FALSE(fresh_audio.empty());
    EXPECT_LE(fresh_audio.front().position, first);

    // The new input reads on to its end.
    EXPECT_TRUE(rig.wait_ended());
}

// Each kind of source is switched once to a higher and once to a lower rendition.
INSTANTIATE_TEST_SUITE_P(Cases, SeamlessSwitch,
                         ::testing::Values(SeamlessCase{"LocalUp", SwitchSource::LOCAL_MP4, 180, 360},
                                           SeamlessCase{"LocalDown", SwitchSource::LOCAL_MP4, 540, 180},
                                           SeamlessCase{"HttpUp", SwitchSource::HTTP_MP4, 180, 540},
                                           SeamlessCase{"HttpDown", SwitchSource::HTTP_MP4, 360, 180},
                                           SeamlessCase{"HlsUp", SwitchSource::HLS, 180, 360},
                                           SeamlessCase{"HlsDown", SwitchSource::HLS, 540, 360}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ZMedia::test
