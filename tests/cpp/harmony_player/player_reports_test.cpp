/*
 * Calls the report methods of a ZHarmonyPlayer directly, without init() or media, and examines
 * what its sink received as soon as the calls return. One test runs a table of calls and checks
 * each resulting vector against the JS entry of its code. The others cover calls that send
 * nothing, and the byte limit on raw data still queued. The limit is a constructor argument of the
 * helper, so a few bytes are enough to reach it.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "harmony/notify/notify_js_table.h"
#include "harmony/player/z_harmony_player.h"
#include "recording_sink.h"

namespace ZMedia {
namespace {

using test::RecordingSink;

struct Player {
    explicit Player(size_t payload_limit = PayloadBudget::DEFAULT_LIMIT_BYTES) {
        // The raw pointer is read before ownership moves into the player; it stays usable for as
        // long as p exists.
        auto owned = std::make_unique<RecordingSink>();
        sink = owned.get();
        player = std::make_unique<ZHarmonyPlayer>(std::move(owned), "", 0, PlayerIdentity{}, payload_limit);
    }
    RecordingSink *sink;
    std::unique_ptr<ZHarmonyPlayer> player;
};

const unsigned char kJpeg[] = {0xff, 0xd8, 0xff, 0xd9};

TEST(HarmonyPlayerReports, EveryOperationBuildsWhatItsCodeIsCalledWith) {
    Player p;
    ZHarmonyPlayer &d = *p.player;
    // These bytes back the SEI, audio and video rows below, so they must stay in scope until all
    // calls have run.
    unsigned char data[6] = {1, 2, 3, 4, 5, 6};
    AVFrameSideData sei{};
    sei.data = data;
    sei.size = sizeof(data);
    const std::string user = "main";
    const URLType type = static_cast<URLType>(0);
    const AVMediaType media = AVMEDIA_TYPE_VIDEO;
    // Each row must send exactly one vector, so a row's position here is its index in the result.
    // The checks at the end use 2, 12, 32 and 33; a row inserted before them shifts those numbers.
    // The rows capture by reference and run only in the loop below.
    std::vector<std::function<void()>> calls = {
        [&] { d.on_stream_open_notify(user, type, 1, 0, 0, media, NOTIFY_STREAM_OPENED, 2000); },
        [&] { d.on_stream_connect_start_notify(user, type, 1, "http://h/a", 1, NOTIFY_STREAM_RECONNECT_START); },
        [&] { d.on_stream_connect_end_notify(user, type, 1, "http://h/a", 5, 6, NOTIFY_STREAM_RECONNECT_END); },
        [&] { d.on_stream_open_error_notify(user, type, 1, "http://h/a", -5, NOTIFY_STREAM_OPEN_ERROR); },
        [&] { d.on_stream_not_support_codec_format(user, type, 1, 0, 0, media, NOTIFY_CODEC_NOT_SUPPORTED, 86); },
        [&] { d.on_render_progress_notify(user, type, 1, 0, 0, media, NOTIFY_RENDER_PROGRESS, 500); },
        [&] { d.on_screen_render_first_frame(NOTIFY_FIRST_FRAME_RENDERED, 120, 3); },
        [&] { d.on_render_buffering_change_notify(NOTIFY_BUFFERING_START); },
        [&] { d.on_render_buffering_change_notify(NOTIFY_BUFFERING_END); },
        [&] { d.on_fps_notify(NOTIFY_FPS, 25); },
        [&] { d.on_bitrate_notify(NOTIFY_BITRATE, 64000); },
        [&] { d.on_download_notify(NOTIFY_DOWNLOAD, 1000, 2000); },
        [&] { d.on_event_loop_not_allow_notfiy(user, type, 1, 0, 0, media, NOTIFY_COMMAND_NOT_ALLOWED, "X", PlayerStateEnum::RELEASE); },
        [&] { d.on_quality_switch_start_notify(NOTIFY_QUALITY_SWITCH_START, user, type, 1, 2, 3); },
        [&] { d.on_quality_video_changed_notify(NOTIFY_VIDEO_QUALITY_CHANGED, user, type, 1, 2, 3); },
        [&] { d.on_quality_switch_failed_notify(NOTIFY_QUALITY_SWITCH_FAILED, user, type, 1, 2, 3); },
        [&] { d.on_quality_switch_canceld_notify(NOTIFY_QUALITY_SWITCH_CANCELED, user, type, 1, 2, 3); },
        [&] { d.on_quality_switch_retry_later(NOTIFY_QUALITY_SWITCH_RETRY_LATER, user, type, 1); },
        [&] { d.on_speed_change_notify(NOTIFY_SPEED_CHANGED, 1.5f); },
        [&] { d.on_video_decode_type_notify(NOTIFY_VIDEO_DECODE_TYPE, 1); },
        [&] { d.on_decode_open_codec_error_notify(NOTIFY_DECODE_OPEN_CODEC_ERROR, 1); },
        [&] { d.on_decode_unable_handle_receive_frame_error_notify(NOTIFY_DECODE_RECEIVE_FRAME_ERROR, 1, -11); },
        [&] { d.on_render_transform_not_support_format_notify(NOTIFY_TRANSFORM_FORMAT_UNSUPPORTED); },
        [&] { d.on_video_sei_notify(NOTIFY_VIDEO_SEI, &sei); },
        [&] { d.on_shoot_video_success_notify(NOTIFY_SHOOT_VIDEO_SUCCESS, kJpeg, 160, 120, 1, sizeof(kJpeg)); },
        [&] { d.on_shoot_video_failed_notify(NOTIFY_SHOOT_VIDEO_FAILED); },
        [&] { d.on_video_render_frame_size_change_notify(NOTIFY_VIDEO_SIZE_CHANGED, 160, 120); },
        [&] { d.on_audio_render_mute_state_change_notify(NOTIFY_AUDIO_MUTE_CHANGED, true); },
        [&] { d.on_seek_failed_notify(NOTIFY_SEEK_FAILED); },
        [&] { d.on_seek_successful_notify(NOTIFY_SEEK_SUCCESS); },
        [&] { d.on_subtitle_render_text_change_notify(NOTIFY_SUBTITLE_TEXT_CHANGED, "cue"); },
        [&] { d.on_subtitle_change_notify(NOTIFY_SUBTITLE_CHANGED, "en"); },
        [&] { d.on_subtitle_enable_notify(NOTIFY_SUBTITLE_DISABLED); },
        [&] { d.on_subtitle_enable_notify(NOTIFY_SUBTITLE_ENABLED); },
        [&] { d.on_subtitle_load_result_notify(NOTIFY_SUBTITLE_LOAD_RESULT, "en", true); },
        [&] { d.on_subtitle_decode_result_notify(NOTIFY_SUBTITLE_DECODE_RESULT, "en", false); },
        [&] { d.on_audio_render_data_notify(NOTIFY_AUDIO_RENDER_DATA, 48000, 1, 2, 1, data, sizeof(data)); },
        [&] { d.on_video_render_data_notify(NOTIFY_VIDEO_RENDER_DATA, 2, 1, 3, data, sizeof(data)); },
        [&] { d.on_audio_render_interrupt_notify(NOTIFY_AUDIO_DEVICE_INTERRUPT, 1, 2); },
    };
    for (auto &call : calls)
        call();
    auto vectors = p.sink->take();
    // A row that sent nothing or sent twice would shift all later positions, so the test stops
    // before it reads fixed indexes.
    ASSERT_EQ(vectors.size(), calls.size());
    for (const auto &vector : vectors) {
        const NotifyJsEntry *entry = find_player_notify_js_entry(vector->code());
        // Has to be fatal, as the entry is dereferenced in the next check.
        ASSERT_NE(entry, nullptr) << vector->code();
        EXPECT_TRUE(notify_vector_matches(*vector, *entry)) << vector->code();
    }
    // JS gets the reconnect end's two ints the other way round.
    const auto &reconnect = vectors[2]->elements();
    // The call passed 5 and then 6; index 3 holds the 6 and index 4 the 5.
    EXPECT_EQ(std::get<int32_t>(reconnect[3]), 6);
    EXPECT_EQ(std::get<int32_t>(reconnect[4]), 5);
    // The command name is a late argument of the call but the first element sent.
    EXPECT_EQ(std::get<std::string>(vectors[12]->elements()[0]), "X");
    // on_subtitle_enable_notify takes no flag: the bool is derived from the code, false for
    // NOTIFY_SUBTITLE_DISABLED and true for NOTIFY_SUBTITLE_ENABLED.
    EXPECT_FALSE(std::get<bool>(vectors[32]->elements()[0]));
    EXPECT_TRUE(std::get<bool>(vectors[33]->elements()[0]));
}

TEST(HarmonyPlayerReports, SilentOperationsSendNothing) {
    Player p;
    ZHarmonyPlayer &d = *p.player;
    d.on_stream_io_error_notfiy("main", static_cast<URLType>(0), 1, 0, 0, AVMEDIA_TYPE_AUDIO, NOTIFY_STREAM_READ_ERROR);
    // The audio side of a quality change is silent, while its video counterpart in the table above
    // sends a report.
    d.on_quality_audio_changed_notify(NOTIFY_AUDIO_QUALITY_CHANGED, "main", static_cast<URLType>(0), 1, 2, 3);
    d.on_decode_send_packet_error_notify(NOTIFY_DECODE_SEND_PACKET_ERROR, 1, -22);
    d.on_audio_volume_change_notify(NOTIFY_AUDIO_VOLUME_CHANGED, 50);
    d.on_audio_render_device_start_notify(NOTIFY_AUDIO_DEVICE_START_RESULT, true);
    // A null side data pointer is accepted and gives no report, not an empty one.
    d.on_video_sei_notify(NOTIFY_VIDEO_SEI, nullptr);
    EXPECT_TRUE(p.sink->codes().empty());
}

TEST(HarmonyPlayerReports, RawDataBeyondTheQueuedBudgetIsDroppedAndNothingElse) {
    // With a limit of 10 bytes the first frame of 6 is queued. The audio frame would make it 12
    // and is dropped.
    Player p(10);
    ZHarmonyPlayer &d = *p.player;
    unsigned char frame[6] = {};
    d.on_video_render_data_notify(NOTIFY_VIDEO_RENDER_DATA, 2, 1, 3, frame, sizeof(frame));
    d.on_audio_render_data_notify(NOTIFY_AUDIO_RENDER_DATA, 48000, 1, 2, 1, frame, sizeof(frame));
    // These 4 bytes fit beside the queued 6 (6 + 4 = 10), and the progress report carries no raw
    // data. Both have to arrive although a frame was refused just before, so one refusal doesn't
    // block what follows.
    d.on_shoot_video_success_notify(NOTIFY_SHOOT_VIDEO_SUCCESS, kJpeg, 160, 120, 1, sizeof(kJpeg));
    d.on_render_progress_notify("main", static_cast<URLType>(0), 1, 0, 0, AVMEDIA_TYPE_AUDIO, NOTIFY_RENDER_PROGRESS, 1);
    EXPECT_EQ(p.sink->codes(), (std::vector<int>{NOTIFY_VIDEO_RENDER_DATA, NOTIFY_SHOOT_VIDEO_SUCCESS,
                                                 NOTIFY_RENDER_PROGRESS}));
    // Once JS has used (freed) the queued frame, the next one fits.
    p.sink->take();
    // The result of take() was discarded, which destroyed the vectors and gave their bytes back.
    // The same 6 bytes that were refused above now go through.
    d.on_audio_render_data_notify(NOTIFY_AUDIO_RENDER_DATA, 48000, 1, 2, 1, frame, sizeof(frame));
    // Only one code is left because take() also emptied the list.
    EXPECT_EQ(p.sink->codes(), (std::vector<int>{NOTIFY_AUDIO_RENDER_DATA}));
}

}  // namespace
}  // namespace ZMedia
