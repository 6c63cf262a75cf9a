// The composite of a whole media model: opening its elements together, readers
// by stream key, seeks across inputs, serials, all-or-nothing failure.
#include <chrono>
#include <list>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "common/model/media_model.h"
#include "input_harness.h"
#include "input_server.h"
#include "module/stream/input_stream_composite.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

struct ElementSpec {
    std::string url;
    URLType type;
    int quality;
    std::string user_type;
};

// Flags in `selected` go to the elements by position; elements beyond its end keep the selection
// make_element() gave them.
std::unique_ptr<MediaModel> make_model(const std::vector<ElementSpec> &specs, BaseLog *log,
                                       std::vector<bool> selected = {}) {
    auto *list = new std::list<StreamElement *>;
    for (size_t i = 0; i < specs.size(); ++i) {
        auto element = make_element(specs[i].url, specs[i].type, "", "", specs[i].quality, specs[i].user_type, log);
        if (i < selected.size())
            element->set_select(selected[i]);
        // release() gives up the unique_ptr's ownership, so the element outlives this loop pass
        // and the pointer in the list stays valid.
        list->push_back(element.release());
    }
    return std::make_unique<MediaModel>(list, nullptr, false, log);
}

// Takes all six identifying fields from the opened stream, since readers are looked up by the
// exact key.
JointIndex key_of(const SubInputStreamInfo &info) {
    return JointIndex(info.get_user_type(), info.get_url_type(), info.get_quality(), info.get_stream_id(),
                      info.get_stream_index(), info.get_media_type());
}

TEST(InputComposite, OpensSeparateVideoAndAudioElementsAsOneModel) {
    CaptureLog log;
    // The third element is not selected. The two streams counted below therefore come from the
    // separate video and audio files, and the combined FLV adds none.
    auto model = make_model({{fixture("in_video_rotated.mp4"), ZVIDEO, 2, "main"},
                             {fixture("in_audio_only.m4a"), ZAUDIO, 2, "main"},
                             {fixture("in_av.flv"), ZAUDIO_AND_VIDEO, 1, "main"}},
                            &log, {true, true, false});
    InputStreamComposite composite(&log);
    NotifyRecorder recorder;
    composite.add_notify_listener(&recorder);
    ASSERT_TRUE(composite.open(model.get(), 100, 1, nullptr));
    // One video and one audio element together count as audio and video, though neither has that
    // type itself.
    EXPECT_EQ(composite.media_model_url_type(), ZAUDIO_AND_VIDEO);
    ASSERT_EQ(composite.get_sub_input_stream_count(), 2);
    EXPECT_EQ(composite.get_sub_input_stream_info(0)->get_media_type(), AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(composite.get_sub_input_stream_info(1)->get_media_type(), AVMEDIA_TYPE_AUDIO);
    EXPECT_NEAR(composite.get_duration(), 6000, 100);
    auto opened = recorder.of(NOTIFY_STREAM_OPENED);
    ASSERT_EQ(opened.size(), 1u);
    // This notification speaks for the whole model, so it carries neither the type nor the quality
    // 2 of a single element. Its first argument is the joint duration.
    EXPECT_EQ(opened[0].url_type, ZURLTYPE_INVALID);
    EXPECT_EQ(opened[0].quality, 0);
    EXPECT_EQ(opened[0].kinds[0], NotifyValue::KIND_INT64);
    EXPECT_EQ(opened[0].number(0), composite.get_duration());

    // Readers by exact key: one that differs in quality alone finds nothing.
    SubInputStreamInfo *video_info = composite.get_sub_input_stream_info(0);
    SubInputStreamInfo *audio_info = composite.get_sub_input_stream_info(1);
    JointIndex other_quality(video_info->get_user_type(), video_info->get_url_type(), 1,
                             video_info->get_stream_id(), video_info->get_stream_index(),
                             video_info->get_media_type());
    EXPECT_EQ(composite.create_packet_queue_reader(&other_quality), nullptr);
    EXPECT_FALSE(composite.recycle_packet_queue_reader(&other_quality, nullptr));
    JointIndex video_key = key_of(*video_info);
    JointIndex audio_key = key_of(*audio_info);
    // The readers are made before start(), and the first packet taken from the video is expected
    // to be the start marker with the current serial.
    WrapperReader<PacketWrapper> *video_reader = composite.create_packet_queue_reader(&video_key);
    WrapperReader<PacketWrapper> *audio_reader = composite.create_packet_queue_reader(&audio_key);
    ASSERT_NE(video_reader, nullptr);
    ASSERT_NE(audio_reader, nullptr);
    ASSERT_TRUE(composite.start());
    PacketTaker video(video_reader), audio(audio_reader);
    TakenPacket packet;
    ASSERT_TRUE(video.take(packet, 2000));
    EXPECT_EQ(packet.flag, WRAPPER_FLAG_START);
    EXPECT_EQ(packet.serial, composite.get_serial());

    // A pre-reading seek: the video lands on its key frame at 3 s, and the audio
    // follows to where the video really starts.
    long actual = 0;
    // Key frames are 1 s apart in this file, so asking for 3500 lands on 3000. The returned serial
    // marks what is read after the seek.
    int serial = composite.seek(3500, false, actual);
    ASSERT_GT(serial, 0);
    EXPECT_EQ(actual, 3000);
    EXPECT_EQ(composite.get_seek_position(), 3000);
    // Skips markers and data left in the queue from before the seek, which carry the older serial,
    // and returns the first data packet with the new one.
    auto first_data_with = [&](PacketTaker &taker) {
        TakenPacket p;
        taker.take_until(
            p, 3000, [](const TakenPacket &t, int s) { return t.flag == WRAPPER_FLAG_DATA && t.serial == s; },
            serial);
        return p;
    };
    TakenPacket first_video = first_data_with(video);
    TakenPacket first_audio = first_data_with(audio);
    EXPECT_EQ(first_video.serial, serial);
    EXPECT_EQ(first_video.position, 3000);
    EXPECT_EQ(first_audio.serial, serial);
    // Audio packets need not begin exactly at 3000, so a start less than 100 ms earlier passes. A
    // start at 2980 is accepted, while 3500, the position asked for, would show that the audio had
    // not followed the video.
    EXPECT_LE(first_audio.position, 3000);
    EXPECT_GT(first_audio.position, 2900);

    composite.close();
    // Both readers are handed back after close(), so the composite must still know their keys
    // then.
    EXPECT_TRUE(composite.recycle_packet_queue_reader(&video_key, video_reader));
    EXPECT_TRUE(composite.recycle_packet_queue_reader(&audio_key, audio_reader));
}

TEST(InputComposite, OneElementFailingFailsTheWholeModelAndLeavesNothingRunning) {
    InputServer server(R"({"/gone.m4a": {"status": 404}})", fixtures_dir());
    CaptureLog log;
    // The first element is a readable local file and the second gets a 404, so the failure comes
    // from one element while the other could be opened.
    auto model = make_model({{fixture("in_video_rotated.mp4"), ZVIDEO, 0, "main"},
                             {server.url() + "/gone.m4a", ZAUDIO, 0, "second"}},
                            &log);
    // Counted after the server and the model exist but before the composite, so a difference at
    // the end comes from the composite.
    int threads = thread_count();
    auto composite = std::make_unique<InputStreamComposite>(&log);
    NotifyRecorder recorder;
    composite->add_notify_listener(&recorder);
    EXPECT_FALSE(composite->open(model.get(), 100, 2, nullptr));
    // Streams of the good element must not remain visible after the failure, and start() has to
    // refuse.
    EXPECT_EQ(composite->get_sub_input_stream_count(), 0);
    EXPECT_FALSE(composite->start());
    EXPECT_EQ(recorder.count(NOTIFY_STREAM_OPENED), 0);
    auto errors = recorder.of(NOTIFY_STREAM_OPEN_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    // The single error names the element that failed, by its user type and its URL, not the model.
    EXPECT_EQ(errors[0].user_type, "second");
    EXPECT_EQ(errors[0].text(0), server.url() + "/gone.m4a");
    // Destroyed before the threads are counted, so that a thread its destructor failed to end
    // would show up.
    composite.reset();
    EXPECT_EQ(thread_count(), threads);
}

TEST(InputComposite, SerialsStepByAThousandPerCompositeAndByOnePerSeekOrReconnect) {
    CaptureLog log;
    auto model = make_model({{fixture("in_video_rotated.mp4"), ZVIDEO, 0, "main"}}, &log);
    InputStreamComposite first(&log);
    InputStreamComposite second(&log);
    // Each composite gets a range of its own: with a step of 1000, a first serial of 2000 puts the
    // next composite at 3000, leaving 999 increments before the two could meet.
    EXPECT_EQ(second.get_serial() - first.get_serial(), InputStreamComposite::GLOBAL_SERIAL_STEP);
    EXPECT_EQ(first.get_serial() % InputStreamComposite::GLOBAL_SERIAL_STEP, 0);
    // Read instead of assumed, since the starting value depends on the composites made earlier in
    // the process.
    int base = first.get_serial();
    ASSERT_TRUE(first.open(model.get(), 100, 1, nullptr));
    long actual = 0;
    // Seeking needs an opened composite but not a started one.
    EXPECT_EQ(first.seek(1000, true, actual), base + 1);
    EXPECT_EQ(actual, 1000);
    EXPECT_EQ(first.seek(2000, true, actual), base + 2);
    // Passing false returns the current serial unchanged and passing true advances it. From a base
    // of 2000, the two seeks and two reopen calls give 2001, 2002, 2002 and 2003.
    EXPECT_EQ(first.on_stream_reopen(false), base + 2);
    EXPECT_EQ(first.on_stream_reopen(true), base + 3);
    EXPECT_EQ(first.get_serial(), base + 3);
    first.close();
}

}  // namespace
}  // namespace ZMedia::test
