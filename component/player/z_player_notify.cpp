// How the player turns module events into dispatcher calls and commands.
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include "common/utils/jpeg_utils.h"
#include "component/apm/z_player_apm.h"
#include "component/player/player_command/change_state_command.h"
#include "component/player/player_command/error_change_state_command.h"
#include "component/player/z_player_impl.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

// Only queues the end, at low priority; the state changes when the command runs, not before this
// returns.
void ZPlayerImpl::post_complete() {
    // A stale end (an old pipeline's or one from before a seek) ends nothing.
    post_low_priority(std::make_unique<CompleteChangeStateCommand>(
        &state_manager_, 0, StaleGuard(&generations_, StaleGuard::PIPELINE_AND_SEEK)));
}

// Queued ahead of low-priority work such as a completion. The guard covers the pipeline alone: a
// seek made after the failure does not make the error stale, while a new pipeline does.
void ZPlayerImpl::post_error(NotifyType code) {
    post_high_priority(
        std::make_unique<ErrorChangeStateCommand>(&state_manager_, code, StaleGuard(&generations_, StaleGuard::PIPELINE)));
}

// Reads the copy taken at NOTIFY_STREAM_OPENED instead of the input itself, which belongs to the
// loop, so other threads can ask too. Until a stream has opened it says nothing about the new
// input.
bool ZPlayerImpl::is_video_only_input() { return input_url_type_.load() == ZVIDEO; }

// Tells whether video progress may set the position. Sound normally does; the picture takes over
// while the first frame is held, when the input has no sound, when the audio device failed to
// start, or when the video runs on after the audio.
bool ZPlayerImpl::video_leads_position() {
    return state_copy_.load() == static_cast<int>(PlayerStateEnum::FIRST_FRAME_PAUSE) || is_video_only_input() ||
           audio_start_failed_.load() || ends_.video_outlasts_audio();
}

// The last rendered frame usually lies a little before the end, so the full duration is reported
// first: after a last progress of 9960 in a play of 10000, listeners still get 10000. The report
// is made at once and the completion follows through the queue, which keeps them in that order.
void ZPlayerImpl::complete_at_end(const std::string &user_type, URLType url_type, int quality, int stream_id,
                                  int stream_index, AVMediaType media_type) {
    report_progress(user_type, url_type, quality, stream_id, stream_index, media_type, duration_.load());
    post_complete();
}

// Audio and video progress both go out under the single code NOTIFY_RENDER_PROGRESS, so listeners
// need not know which of them leads.
void ZPlayerImpl::report_progress(const std::string &user_type, URLType url_type, int quality, int stream_id,
                                  int stream_index, AVMediaType media_type, int64_t position) {
    on_render_progress_notify(user_type, url_type, quality, stream_id, stream_index, media_type,
                              NOTIFY_RENDER_PROGRESS, position);
}

// Encodes on the calling thread. A failed encoding is reported as a failed screenshot, so a
// request gets an answer either way. The JPEG bytes are in a local buffer and are valid only
// during the notification.
void ZPlayerImpl::report_screenshot(const unsigned char *pixels, int width, int height, int bytes_per_pixel) {
    std::vector<unsigned char> jpeg;
    if (JpegUtils::pixel_to_jpeg(pixels, width, height, bytes_per_pixel, jpeg))
        on_shoot_video_success_notify(NOTIFY_SHOOT_VIDEO_SUCCESS, jpeg.data(), width, height, 1, jpeg.size());
    else
        on_shoot_video_failed_notify(NOTIFY_SHOOT_VIDEO_FAILED);
}

// Entry point for the modules' events, called on the command loop as well as on other threads such
// as the demux threads. State is therefore changed through posted commands, not directly.
// Arguments are read by position, so each case depends on the order in which its event is raised;
// change both together.
void ZPlayerImpl::on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                            int stream_index, AVMediaType media_type, NotifyType code, int argc,
                            const NotifyArgs &args) {
    // Switch events, and the end of a reconnect, are finished there and never reach the switch
    // below.
    if (on_switch_notify(user_type, url_type, quality, code, args))
        return;
    switch (code) {
    case NOTIFY_FIRST_FRAME_RENDERED: {
        long elapsed = modules_.apm->on_first_frame();
        ZLOG(log_, LOG_LEVEL_INFO, "first frame=%ld", elapsed);
        on_screen_render_first_frame(code, elapsed, serial_.load());
        break;
    }
    // Dropped while sound leads. With audio at 5000 and video at 5040, taking both would make the
    // position jump back and forth between the two clocks.
    case NOTIFY_VIDEO_RENDER_PROGRESS:
        if (!video_leads_position())
            break;
        [[fallthrough]];
    case NOTIFY_AUDIO_RENDER_PROGRESS:
        // Stored before the report. Quality switches read it later as the position they start
        // from.
        current_position_ = args.get_int64(0);
        report_progress(user_type, url_type, quality, stream_id, stream_index, media_type, current_position_.load());
        break;
    // The empty variant counts as the same end. Completion follows only if end_video() returns
    // true.
    case NOTIFY_VIDEO_RENDER_END:
    case NOTIFY_VIDEO_RENDER_END_EMPTY:
        // Sound that goes on keeps the last picture.
        if (ends_.end_video())
            complete_at_end(user_type, url_type, quality, stream_id, stream_index, media_type);
        break;
    // Mirror of the video end: whichever stream's end call returns true completes the play.
    case NOTIFY_AUDIO_RENDER_END:
        // A picture that goes on plays to its own end.
        if (ends_.end_audio())
            complete_at_end(user_type, url_type, quality, stream_id, stream_index, media_type);
        break;
    // The media type is tested first, so only the end of the stream's own kind is recorded and
    // other types do nothing. Unlike the render ends, this completes without reporting the full
    // duration.
    case NOTIFY_STREAM_END_WITHOUT_PACKET:
        if ((media_type == AVMEDIA_TYPE_AUDIO && ends_.end_audio()) ||
            (media_type == AVMEDIA_TYPE_VIDEO && ends_.end_video()))
            post_complete();
        break;
    case NOTIFY_AUDIO_DEVICE_START_RESULT:
        // A zero result means the device did not start. From then on video_leads_position() lets
        // the picture drive the position, which would otherwise stand still without audio
        // progress.
        if (args.get_int(0) == 0)
            audio_start_failed_ = true;
        on_audio_render_device_start_notify(code, args.get_int(0) != 0);
        break;
    case NOTIFY_BUFFERING_START:
        // The monitor also gets the state in which buffering began, read from the atomic copy
        // because this may run off the loop.
        modules_.apm->on_buffer_start(static_cast<PlayerStateEnum>(state_copy_.load()));
        on_render_buffering_change_notify(code);
        break;
    case NOTIFY_BUFFERING_END:
        modules_.apm->on_buffer_end();
        on_render_buffering_change_notify(code);
        break;
    case NOTIFY_SUBTITLE_TEXT_CHANGED:
        on_subtitle_render_text_change_notify(code, args.get_string(0));
        break;
    case NOTIFY_SUBTITLE_CHANGED:
        on_subtitle_change_notify(code, args.get_string(0));
        break;
    case NOTIFY_SUBTITLE_DISABLED:
    case NOTIFY_SUBTITLE_ENABLED:
        on_subtitle_enable_notify(code);
        break;
    case NOTIFY_SUBTITLE_LOAD_RESULT:
        on_subtitle_load_result_notify(code, args.get_string(0), args.get_int(1) != 0);
        break;
    case NOTIFY_SUBTITLE_DECODE_RESULT:
        on_subtitle_decode_result_notify(code, args.get_string(0), args.get_int(1) != 0);
        break;
    case NOTIFY_STREAM_OPENED:
        // Set before the platform is told, so that a query made from its callback already sees the
        // new duration.
        duration_ = args.get_int64(0);
        // A new stream gets a fresh chance at audio, so an earlier device failure must not keep
        // the video leading.
        audio_start_failed_ = false;
        // Raised on the loop, which owns the input.
        if (modules_.input)
            input_url_type_ = modules_.input->media_model_url_type();
        on_stream_open_notify(user_type, url_type, quality, stream_id, stream_index, media_type, code,
                              duration_.load());
        break;
    case NOTIFY_STREAM_OPEN_ERROR:
        on_stream_open_error_notify(user_type, url_type, quality, args.get_string(0), args.get_int(1), code);
        // Told for every failed open, including those on the loop that post no error below.
        modules_.apm->on_play_end(args.get_int(1));
        // An open on the loop is its caller's to handle; from a demux thread
        // the input failed for good and nothing else would end the play.
        if (!on_loop_thread())
            post_error(code);
        break;
    case NOTIFY_HTTP_OPEN_START:
        modules_.apm->on_http_open_start(args.get_int(1));
        break;
    case NOTIFY_HTTP_OPEN_END:
        modules_.apm->on_http_open_end(args.get_int(1), args.get_int(3), args.get_int(4));
        break;
    case NOTIFY_TCP_OPEN_START:
        modules_.apm->on_tcp_open_start(args.get_int(1));
        break;
    case NOTIFY_TCP_OPEN_END: {
        // The address may be null; the monitor gets an empty string instead.
        const char *ip = args.get_string(3);
        modules_.apm->on_tcp_open_end(args.get_int(1), ip ? ip : "", args.get_int(4), args.get_int(5));
        break;
    }
    // Reported only: no error is posted here, so the play is not ended by this event.
    case NOTIFY_CODEC_NOT_SUPPORTED:
        on_stream_not_support_codec_format(user_type, url_type, quality, stream_id, stream_index, media_type, code,
                                           args.get_int(0));
        break;
    case NOTIFY_VIDEO_DECODE_TYPE:
        on_video_decode_type_notify(code, args.get_int(0));
        break;
    case NOTIFY_DECODE_SEND_PACKET_ERROR:
        // Decoding went on; an error that ends it comes as 50008.
        on_decode_send_packet_error_notify(code, args.get_int(0), args.get_int(1));
        break;
    // Unlike a failed packet send, this ends the play: the platform first gets the detailed code,
    // then the error state is queued. A failed frame receive below does the same.
    case NOTIFY_DECODE_OPEN_CODEC_ERROR:
        on_decode_open_codec_error_notify(code, args.get_int(0));
        post_error(code);
        break;
    case NOTIFY_DECODE_RECEIVE_FRAME_ERROR:
        on_decode_unable_handle_receive_frame_error_notify(code, args.get_int(0), args.get_int(1));
        post_error(code);
        break;
    case NOTIFY_SHOOT_VIDEO_SUCCESS:
        // The event carries raw pixels, width, height and bytes per pixel; the platform's success
        // report goes out only after they have been encoded as JPEG.
        report_screenshot(args.get_pointer<unsigned char>(0), args.get_int(1), args.get_int(2), args.get_int(3));
        break;
    case NOTIFY_SHOOT_VIDEO_FAILED:
        on_shoot_video_failed_notify(code);
        break;
    case NOTIFY_VIDEO_RENDER_DATA:
        // Raised as width, height, data, size, type.
        on_video_render_data_notify(code, args.get_int(0), args.get_int(1), args.get_int(4),
                                    args.get_pointer<unsigned char>(2), static_cast<unsigned long>(args.get_int64(3)));
        break;
    case NOTIFY_AUDIO_RENDER_DATA:
        // Raised as sample rate, format, channels, layout, data, size; the
        // format and the layout go on as flags.
        on_audio_render_data_notify(code, args.get_int(0), args.get_int(1) == AV_SAMPLE_FMT_S16 ? 1 : 0,
                                    args.get_int(2),
                                    args.get_int64(3) == static_cast<int64_t>(AV_CH_LAYOUT_STEREO) ? 1 : 0,
                                    args.get_pointer<unsigned char>(4), static_cast<unsigned long>(args.get_int64(5)));
        break;
    case NOTIFY_SEEK_FAILED:
        // The flag says whether the seek failed: true here, false in the success case.
        modules_.apm->on_seek_end(true);
        on_seek_failed_notify(code);
        break;
    case NOTIFY_SEEK_SUCCESS:
        modules_.apm->on_seek_end(false);
        on_seek_successful_notify(code);
        break;
    case NOTIFY_COMMAND_NOT_ALLOWED:
        on_event_loop_not_allow_notfiy(user_type, url_type, quality, stream_id, stream_index, media_type, code,
                                       args.get_string(0), static_cast<PlayerStateEnum>(args.get_int(1)));
        break;
    case NOTIFY_SPEED_CHANGED:
        on_speed_change_notify(code, static_cast<float>(args.get_double(0)));
        break;
    case NOTIFY_VIDEO_SEI:
        // The side data lives only during this call.
        if (sei_enabled_.load())
            on_video_sei_notify(code, args.get_pointer<AVFrameSideData>(0));
        break;
    case NOTIFY_VIDEO_SIZE_CHANGED:
        on_video_render_frame_size_change_notify(code, args.get_int(0), args.get_int(1));
        break;
    case NOTIFY_AUDIO_VOLUME_CHANGED:
        on_audio_volume_change_notify(code, args.get_int(0));
        break;
    case NOTIFY_AUDIO_MUTE_CHANGED:
        on_audio_render_mute_state_change_notify(code, args.get_int(0) != 0);
        break;
    case NOTIFY_AUDIO_DEVICE_INTERRUPT:
        on_audio_render_interrupt_notify(code, args.get_int(0), args.get_int(1));
        break;
    // The two live-speed events steer the player instead of being reported from here. At 1.1, a
    // minute of real time plays 66 seconds of media, so the play gets 6 seconds closer to the live
    // edge; the normal event returns to 1.0.
    case NOTIFY_LIVE_SPEED_NORMAL:
        set_speed(1.0f);
        break;
    case NOTIFY_LIVE_SPEED_CATCH_UP:
        set_speed(1.1f);
        break;
    case NOTIFY_STREAM_RECONNECT_START:
        on_stream_connect_start_notify(user_type, url_type, quality, args.get_string(0), args.get_int(1), code);
        break;
    // Limits a warning that may come with every frame to one report in 60. From a count of 0, the
    // first event reports and sets 1, events 2 to 60 raise the count to 60, and event 61 reports
    // again. Restarting at 1 keeps the count from growing without end.
    case NOTIFY_TRANSFORM_FORMAT_UNSUPPORTED: {
        int count = transform_warning_count_.load();
        if (count % 60 == 0) {
            transform_warning_count_ = 1;
            on_render_transform_not_support_format_notify(code);
        } else {
            transform_warning_count_ = count + 1;
        }
        break;
    }
    case NOTIFY_DOWNLOAD:
        on_download_notify(code, args.get_int64(0), args.get_int64(1));
        break;
    case NOTIFY_FPS:
        on_fps_notify(code, args.get_int(0));
        break;
    case NOTIFY_BITRATE:
        on_bitrate_notify(code, args.get_int64(0));
        break;
    // Codes without a case are dropped silently.
    default:
        break;
    }
}

}  // namespace ZMedia
