/*
 * Turns the player's events into messages for JS. An operation starts a NotifyVector with the
 * event's code, appends the values in the order JS reads them, and posts it to the sink; a few
 * operations have empty bodies and end the event here. The values carry no names, so their order
 * and types are the contract with the JS side, and changing one here means changing its reader
 * too. Raw audio and video pass through the payload budget and may be dropped; the other messages
 * are posted without that check.
 */
#include "harmony/player/z_harmony_player.h"

namespace ZMedia {

// Each operation builds the vector its code's table entry describes, in JS
// argument order, and posts it.

void ZHarmonyPlayer::on_stream_open_notify(const std::string &, URLType, int, int, int, AVMediaType,
                                           NotifyType code, int64_t duration) {
    // The stream's identity is left out; JS gets the duration alone.
    post(NotifyVector(code).add_int64(duration));
}

void ZHarmonyPlayer::on_stream_io_error_notfiy(const std::string &, URLType, int, int, int,
                                               AVMediaType, NotifyType) {}

// The quality is not sent. URLType converts to an int by itself here, while the player state
// further down needs a cast.
void ZHarmonyPlayer::on_stream_connect_start_notify(const std::string &user_type, URLType url_type,
                                                    int, const char *url, int retry,
                                                    NotifyType code) {
    post(NotifyVector(code).add_string(user_type).add_int32(url_type).add_text(url).add_int32(retry));
}

// By the header's names a is the result and b the retry. A result of -5 on retry 2 therefore ends
// the message as url, 2, -5.
void ZHarmonyPlayer::on_stream_connect_end_notify(const std::string &user_type, URLType url_type,
                                                  int, const char *url, int a, int b,
                                                  NotifyType code) {
    // JS has the two ints the other way round.
    post(NotifyVector(code).add_string(user_type).add_int32(url_type).add_text(url).add_int32(b).add_int32(a));
}

// Has the same layout as the connect start message, with the error where the retry was, so only
// the code tells the two apart.
void ZHarmonyPlayer::on_stream_open_error_notify(const std::string &user_type, URLType url_type,
                                                 int, const char *url, int error,
                                                 NotifyType code) {
    post(NotifyVector(code).add_string(user_type).add_int32(url_type).add_text(url).add_int32(error));
}

// JS learns which codec was refused but not which stream it belonged to.
void ZHarmonyPlayer::on_stream_not_support_codec_format(const std::string &, URLType, int, int,
                                                        int, AVMediaType, NotifyType code,
                                                        int codec_id) {
    post(NotifyVector(code).add_int32(codec_id));
}

void ZHarmonyPlayer::on_render_progress_notify(const std::string &, URLType, int, int, int,
                                               AVMediaType, NotifyType code, int64_t position) {
    post(NotifyVector(code).add_int64(position));
}

void ZHarmonyPlayer::on_screen_render_first_frame(NotifyType code, int64_t elapsed_ms, int) {
    post(NotifyVector(code).add_int64(elapsed_ms));
}

// The code is the whole message; no values follow it. The same holds for the other events that
// post a bare vector.
void ZHarmonyPlayer::on_render_buffering_change_notify(NotifyType code) { post(NotifyVector(code)); }

void ZHarmonyPlayer::on_fps_notify(NotifyType code, int fps) { post(NotifyVector(code).add_int32(fps)); }

void ZHarmonyPlayer::on_bitrate_notify(NotifyType code, int64_t bitrate) {
    post(NotifyVector(code).add_int64(bitrate));
}

// JS gets the byte count first and the end of the cached range second.
void ZHarmonyPlayer::on_download_notify(NotifyType code, int64_t bytes, int64_t cached_end) {
    post(NotifyVector(code).add_int64(bytes).add_int64(cached_end));
}

void ZHarmonyPlayer::on_event_loop_not_allow_notfiy(const std::string &, URLType, int, int, int,
                                                    AVMediaType, NotifyType code,
                                                    const char *command_name,
                                                    PlayerStateEnum state) {
    post(NotifyVector(code).add_text(command_name).add_int32(static_cast<int32_t>(state)));
}

// The last int has no name because it is not sent: for a=1, b=2, c=3 the message ends with 1, 2.
// The video changed, failed and cancelled events below share this layout.
void ZHarmonyPlayer::on_quality_switch_start_notify(NotifyType code, const std::string &user_type,
                                                    URLType url_type, int a, int b, int) {
    post(NotifyVector(code).add_string(user_type).add_int32(url_type).add_int32(a).add_int32(b));
}

void ZHarmonyPlayer::on_quality_video_changed_notify(NotifyType code, const std::string &user_type,
                                                     URLType url_type, int a, int b, int) {
    post(NotifyVector(code).add_string(user_type).add_int32(url_type).add_int32(a).add_int32(b));
}

// An audio quality change ends here and JS gets no message for it.
void ZHarmonyPlayer::on_quality_audio_changed_notify(NotifyType, const std::string &, URLType, int,
                                                     int, int) {}

void ZHarmonyPlayer::on_quality_switch_failed_notify(NotifyType code, const std::string &user_type,
                                                     URLType url_type, int a, int b, int) {
    post(NotifyVector(code).add_string(user_type).add_int32(url_type).add_int32(a).add_int32(b));
}

void ZHarmonyPlayer::on_quality_switch_canceld_notify(NotifyType code, const std::string &user_type,
                                                      URLType url_type, int a, int b, int) {
    post(NotifyVector(code).add_string(user_type).add_int32(url_type).add_int32(a).add_int32(b));
}

// One value shorter than the other quality switch messages: a single quality follows the URL type.
void ZHarmonyPlayer::on_quality_switch_retry_later(NotifyType code, const std::string &user_type,
                                                   URLType url_type, int quality) {
    post(NotifyVector(code).add_string(user_type).add_int32(url_type).add_int32(quality));
}

void ZHarmonyPlayer::on_speed_change_notify(NotifyType code, float speed) {
    post(NotifyVector(code).add_float(speed));
}

void ZHarmonyPlayer::on_video_decode_type_notify(NotifyType code, int type) {
    post(NotifyVector(code).add_int32(type));
}

void ZHarmonyPlayer::on_decode_open_codec_error_notify(NotifyType code, int decoder_type) {
    post(NotifyVector(code).add_int32(decoder_type));
}

// Errors on sending a packet are not reported to JS; errors on receiving a frame, below, are.
void ZHarmonyPlayer::on_decode_send_packet_error_notify(NotifyType, int, int) {}

// The decoder type leads, as in the open error above, and the error code follows it.
void ZHarmonyPlayer::on_decode_unable_handle_receive_frame_error_notify(NotifyType code,
                                                                        int decoder_type,
                                                                        int error) {
    post(NotifyVector(code).add_int32(decoder_type).add_int32(error));
}

void ZHarmonyPlayer::on_render_transform_not_support_format_notify(NotifyType code) {
    post(NotifyVector(code));
}

// Without side data there is nothing to read a pointer or size from, so no message goes out at
// all, not even an empty one.
void ZHarmonyPlayer::on_video_sei_notify(NotifyType code, AVFrameSideData *side_data) {
    if (!side_data)
        return;
    // Only the payload bytes are sent; the type field of the side data is not.
    post(NotifyVector(code).add_bytes(side_data->data, side_data->size));
}

// The picture comes first and its width, height and format after it, whereas the raw data messages
// below put their bytes last. A reader cannot share one layout for both.
void ZHarmonyPlayer::on_shoot_video_success_notify(NotifyType code, const unsigned char *jpeg, int width,
                                                   int height, int format, unsigned long size) {
    post(NotifyVector(code).add_bytes(jpeg, size).add_int32(width).add_int32(height).add_int32(format));
}

void ZHarmonyPlayer::on_shoot_video_failed_notify(NotifyType code) { post(NotifyVector(code)); }

// Volume changes are not reported to JS, though mute changes are.
void ZHarmonyPlayer::on_audio_volume_change_notify(NotifyType, int) {}

void ZHarmonyPlayer::on_video_render_frame_size_change_notify(NotifyType code, int width,
                                                              int height) {
    post(NotifyVector(code).add_int32(width).add_int32(height));
}

void ZHarmonyPlayer::on_audio_render_mute_state_change_notify(NotifyType code, bool mute) {
    post(NotifyVector(code).add_bool(mute));
}

void ZHarmonyPlayer::on_seek_failed_notify(NotifyType code) { post(NotifyVector(code)); }

void ZHarmonyPlayer::on_seek_successful_notify(NotifyType code) { post(NotifyVector(code)); }

void ZHarmonyPlayer::on_subtitle_render_text_change_notify(NotifyType code, const char *text) {
    post(NotifyVector(code).add_text(text));
}

void ZHarmonyPlayer::on_subtitle_change_notify(NotifyType code, const char *name) {
    post(NotifyVector(code).add_text(name));
}

// The event brings no value of its own, so the bool is worked out from the code:
// NOTIFY_SUBTITLE_ENABLED gives true and any other code gives false.
void ZHarmonyPlayer::on_subtitle_enable_notify(NotifyType code) {
    post(NotifyVector(code).add_bool(code == NOTIFY_SUBTITLE_ENABLED));
}

// loaded tells success from failure under one code, and the name says which subtitle it concerns.
// The decode result below is laid out the same way.
void ZHarmonyPlayer::on_subtitle_load_result_notify(NotifyType code, const char *name, bool loaded) {
    post(NotifyVector(code).add_text(name).add_bool(loaded));
}

void ZHarmonyPlayer::on_subtitle_decode_result_notify(NotifyType code, const char *name,
                                                      bool parsed) {
    post(NotifyVector(code).add_text(name).add_bool(parsed));
}

void ZHarmonyPlayer::on_audio_render_device_start_notify(NotifyType, bool) {}

// By the header's names a to d are the sample rate, is_s16, the channels and is_stereo. A call
// with 48000, 1, 2, 1 and 4096 bytes reserves 4096, then sends those four ints followed by the
// bytes.
void ZHarmonyPlayer::on_audio_render_data_notify(NotifyType code, int a, int b, int c, int d,
                                                 unsigned char *data, unsigned long size) {
    // Capturing by reference works because post_payload calls the lambda before it returns, or not
    // at all. A version that kept it for later would read arguments that are gone.
    post_payload(code, size, [&](NotifyVector &vector) {
        vector.add_int32(a).add_int32(b).add_int32(c).add_int32(d).add_bytes(data, size);
    });
}

// a, b and c are the width, height and type. A 1280 by 720 frame at 4 bytes a pixel needs 1280 *
// 720 * 4 = 3686400 bytes of the budget before it is copied.
void ZHarmonyPlayer::on_video_render_data_notify(NotifyType code, int a, int b, int c,
                                                 unsigned char *data, unsigned long size) {
    post_payload(code, size, [&](NotifyVector &vector) {
        vector.add_int32(a).add_int32(b).add_int32(c).add_bytes(data, size);
    });
}

// Both values are passed on as received, force type first; this method does not itself pause or
// resume anything.
void ZHarmonyPlayer::on_audio_render_interrupt_notify(NotifyType code, int force_type, int hint) {
    post(NotifyVector(code).add_int32(force_type).add_int32(hint));
}

}  // namespace ZMedia
