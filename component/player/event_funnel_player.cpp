/*
 * Flattens the dispatcher operations into PlayerEvent objects and hands them to on_player_event.
 * Each override sorts its arguments into an identifying key, numbers, texts and bytes, then makes
 * one call to emit, which builds the event and delivers it before returning. Nothing is kept
 * between calls, so events raised on different threads share no state here. The vectors carry no
 * labels, so the order of values inside each pair of braces is a contract with whoever reads the
 * event.
 */
#include "component/player/event_funnel_player.h"

#include <cmath>

namespace ZMedia {

namespace {
// Building a std::string from a null pointer is undefined, so null becomes empty text. A consumer
// therefore cannot tell a null argument from an empty one.
std::string as_text(const char *value) { return value ? value : ""; }
// Null data gives an empty vector whatever size says, so the pointer is never read. Otherwise size
// bytes must be readable at data for the length of this call.
std::vector<uint8_t> copy_of(const unsigned char *data, unsigned long size) {
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}
}  // namespace

// The vectors are taken by value so that the temporaries built at the call sites can be moved into
// the event, which spares a second copy of a whole picture or sound buffer.
void EventFunnelPlayer::emit(const char *operation, NotifyType code, const std::string &user_type,
                             std::vector<int64_t> key, std::vector<int64_t> numbers, std::vector<std::string> texts,
                             std::vector<uint8_t> bytes) {
    PlayerEvent event;
    // The callers pass their own method name, including spellings such as notfiy and canceld. Code
    // that compares this text has to match it letter for letter.
    event.operation = operation;
    event.code = code;
    event.user_type = user_type;
    event.key = std::move(key);
    event.numbers = std::move(numbers);
    event.texts = std::move(texts);
    event.bytes = std::move(bytes);
    // The event is a local that dies when emit returns, so a handler that needs it later has to
    // copy it. The thread that raised the event waits here until the handler is done.
    on_player_event(event);
}

// Stream events share this five-value key: URL type, quality, stream id, stream index, media type.
// The braces around one number make a list holding that number, not a vector of that length.
void EventFunnelPlayer::on_stream_open_notify(const std::string &user_type, URLType url_type, int quality,
                                              int stream_id, int stream_index, AVMediaType media_type, NotifyType code,
                                              int64_t duration) {
    emit("on_stream_open_notify", code, user_type, {url_type, quality, stream_id, stream_index, media_type},
         {duration});
}

void EventFunnelPlayer::on_stream_io_error_notfiy(const std::string &user_type, URLType url_type, int quality,
                                                  int stream_id, int stream_index, AVMediaType media_type,
                                                  NotifyType code) {
    emit("on_stream_io_error_notfiy", code, user_type, {url_type, quality, stream_id, stream_index, media_type}, {});
}

// Connection events use a key of two values, URL type and quality, as no stream id or index is
// passed in. The URL travels as the only text.
void EventFunnelPlayer::on_stream_connect_start_notify(const std::string &user_type, URLType url_type, int quality,
                                                       const char *url, int retry, NotifyType code) {
    emit("on_stream_connect_start_notify", code, user_type, {url_type, quality}, {retry}, {as_text(url)});
}

// Here the result comes first and the retry second, whereas the start event has the retry at index
// 0. A reader must pick the index by operation.
void EventFunnelPlayer::on_stream_connect_end_notify(const std::string &user_type, URLType url_type, int quality,
                                                     const char *url, int result, int retry, NotifyType code) {
    emit("on_stream_connect_end_notify", code, user_type, {url_type, quality}, {result, retry}, {as_text(url)});
}

void EventFunnelPlayer::on_stream_open_error_notify(const std::string &user_type, URLType url_type, int quality,
                                                    const char *url, int error, NotifyType code) {
    emit("on_stream_open_error_notify", code, user_type, {url_type, quality}, {error}, {as_text(url)});
}

// The codec id is a number and not part of the key, so the key has the same shape as in the other
// stream events.
void EventFunnelPlayer::on_stream_not_support_codec_format(const std::string &user_type, URLType url_type, int quality,
                                                           int stream_id, int stream_index, AVMediaType media_type,
                                                           NotifyType code, int codec_id) {
    emit("on_stream_not_support_codec_format", code, user_type,
         {url_type, quality, stream_id, stream_index, media_type}, {codec_id});
}

void EventFunnelPlayer::on_render_progress_notify(const std::string &user_type, URLType url_type, int quality,
                                                  int stream_id, int stream_index, AVMediaType media_type,
                                                  NotifyType code, int64_t position) {
    emit("on_render_progress_notify", code, user_type, {url_type, quality, stream_id, stream_index, media_type},
         {position});
}

// Events about the player as a whole have an empty user type and an empty key. The serial
// therefore sits among the numbers, after the elapsed time.
void EventFunnelPlayer::on_screen_render_first_frame(NotifyType code, int64_t elapsed_ms, int serial) {
    emit("on_screen_render_first_frame", code, "", {}, {elapsed_ms, serial});
}

// With no arguments to carry, the code alone tells one buffering change from another.
void EventFunnelPlayer::on_render_buffering_change_notify(NotifyType code) {
    emit("on_render_buffering_change_notify", code, "", {}, {});
}

void EventFunnelPlayer::on_fps_notify(NotifyType code, int fps) { emit("on_fps_notify", code, "", {}, {fps}); }

void EventFunnelPlayer::on_bitrate_notify(NotifyType code, int64_t bitrate) {
    emit("on_bitrate_notify", code, "", {}, {bitrate});
}

void EventFunnelPlayer::on_download_notify(NotifyType code, int64_t bytes, int64_t cached_end) {
    emit("on_download_notify", code, "", {}, {bytes, cached_end});
}

// The state is cast explicitly, which compiles for a scoped enum too, and arrives as its numeric
// value. The refused command's name is the text.
void EventFunnelPlayer::on_event_loop_not_allow_notfiy(const std::string &user_type, URLType url_type, int quality,
                                                       int stream_id, int stream_index, AVMediaType media_type,
                                                       NotifyType code, const char *command_name,
                                                       PlayerStateEnum state) {
    emit("on_event_loop_not_allow_notfiy", code, user_type, {url_type, quality, stream_id, stream_index, media_type},
         {static_cast<int64_t>(state)}, {as_text(command_name)});
}

// In this event and the next four the key is the URL type alone, and a, b and c are passed on as
// numbers in the order received, with no reading of them here.
void EventFunnelPlayer::on_quality_switch_start_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                       int a, int b, int c) {
    emit("on_quality_switch_start_notify", code, user_type, {url_type}, {a, b, c});
}

void EventFunnelPlayer::on_quality_video_changed_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                        int a, int b, int c) {
    emit("on_quality_video_changed_notify", code, user_type, {url_type}, {a, b, c});
}

void EventFunnelPlayer::on_quality_audio_changed_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                        int a, int b, int c) {
    emit("on_quality_audio_changed_notify", code, user_type, {url_type}, {a, b, c});
}

void EventFunnelPlayer::on_quality_switch_failed_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                        int a, int b, int c) {
    emit("on_quality_switch_failed_notify", code, user_type, {url_type}, {a, b, c});
}

void EventFunnelPlayer::on_quality_switch_canceld_notify(NotifyType code, const std::string &user_type,
                                                         URLType url_type, int a, int b, int c) {
    emit("on_quality_switch_canceld_notify", code, user_type, {url_type}, {a, b, c});
}

// Unlike the other switch events, this one puts the quality in the key, at index 1, and leaves the
// numbers empty.
void EventFunnelPlayer::on_quality_switch_retry_later(NotifyType code, const std::string &user_type, URLType url_type,
                                                      int quality) {
    emit("on_quality_switch_retry_later", code, user_type, {url_type, quality}, {});
}

// Numbers are integers, so the speed is sent in thousandths: 1.25 becomes 1250. Rounding instead
// of truncating keeps a product that lands just below a whole number from losing one.
void EventFunnelPlayer::on_speed_change_notify(NotifyType code, float speed) {
    emit("on_speed_change_notify", code, "", {}, {std::lround(speed * 1000)});
}

void EventFunnelPlayer::on_video_decode_type_notify(NotifyType code, int type) {
    emit("on_video_decode_type_notify", code, "", {}, {type});
}

void EventFunnelPlayer::on_decode_open_codec_error_notify(NotifyType code, int decoder_type) {
    emit("on_decode_open_codec_error_notify", code, "", {}, {decoder_type});
}

// The decoder type stays at index 0 in the decoder error events, and the error, where there is
// one, follows at index 1.
void EventFunnelPlayer::on_decode_send_packet_error_notify(NotifyType code, int decoder_type, int error) {
    emit("on_decode_send_packet_error_notify", code, "", {}, {decoder_type, error});
}

void EventFunnelPlayer::on_decode_unable_handle_receive_frame_error_notify(NotifyType code, int decoder_type,
                                                                           int error) {
    emit("on_decode_unable_handle_receive_frame_error_notify", code, "", {}, {decoder_type, error});
}

void EventFunnelPlayer::on_render_transform_not_support_format_notify(NotifyType code) {
    emit("on_render_transform_not_support_format_notify", code, "", {}, {});
}

void EventFunnelPlayer::on_video_sei_notify(NotifyType code, AVFrameSideData *side_data) {
    emit("on_video_sei_notify", code, "", {}, {});
}

// The empty braces before the copy stand for texts, since bytes is the last parameter. The size
// needs a cast because an unsigned long inside braces may be a narrowing conversion, which does
// not compile.
void EventFunnelPlayer::on_shoot_video_success_notify(NotifyType code, const unsigned char *jpeg, int width,
                                                      int height, int format, unsigned long size) {
    emit("on_shoot_video_success_notify", code, "", {}, {width, height, format, static_cast<int64_t>(size)}, {},
         copy_of(jpeg, size));
}

void EventFunnelPlayer::on_shoot_video_failed_notify(NotifyType code) {
    emit("on_shoot_video_failed_notify", code, "", {}, {});
}

void EventFunnelPlayer::on_audio_volume_change_notify(NotifyType code, int volume) {
    emit("on_audio_volume_change_notify", code, "", {}, {volume});
}

void EventFunnelPlayer::on_video_render_frame_size_change_notify(NotifyType code, int width, int height) {
    emit("on_video_render_frame_size_change_notify", code, "", {}, {width, height});
}

// A bool becomes 1 or 0 among the numbers, as it does in the subtitle result and device start
// events.
void EventFunnelPlayer::on_audio_render_mute_state_change_notify(NotifyType code, bool mute) {
    emit("on_audio_render_mute_state_change_notify", code, "", {}, {mute});
}

void EventFunnelPlayer::on_seek_failed_notify(NotifyType code) { emit("on_seek_failed_notify", code, "", {}, {}); }

void EventFunnelPlayer::on_seek_successful_notify(NotifyType code) {
    emit("on_seek_successful_notify", code, "", {}, {});
}

void EventFunnelPlayer::on_subtitle_render_text_change_notify(NotifyType code, const char *text) {
    emit("on_subtitle_render_text_change_notify", code, "", {}, {}, {as_text(text)});
}

void EventFunnelPlayer::on_subtitle_change_notify(NotifyType code, const char *name) {
    emit("on_subtitle_change_notify", code, "", {}, {}, {as_text(name)});
}

void EventFunnelPlayer::on_subtitle_enable_notify(NotifyType code) {
    emit("on_subtitle_enable_notify", code, "", {}, {});
}

// The name goes to the texts and the outcome to the numbers, so both are read at index 0 of their
// own vector.
void EventFunnelPlayer::on_subtitle_load_result_notify(NotifyType code, const char *name, bool loaded) {
    emit("on_subtitle_load_result_notify", code, "", {}, {loaded}, {as_text(name)});
}

void EventFunnelPlayer::on_subtitle_decode_result_notify(NotifyType code, const char *name, bool parsed) {
    emit("on_subtitle_decode_result_notify", code, "", {}, {parsed}, {as_text(name)});
}

void EventFunnelPlayer::on_audio_render_device_start_notify(NotifyType code, bool started) {
    emit("on_audio_render_device_start_notify", code, "", {}, {started});
}

// For example, a rate of 48000, is_s16 1, 2 channels, is_stereo 1 and size 4096 give the numbers
// 48000, 1, 2, 1, 4096 and 4096 copied bytes. With null data the numbers are the same but bytes is
// empty, so a reader should go by the length of bytes.
void EventFunnelPlayer::on_audio_render_data_notify(NotifyType code, int sample_rate, int is_s16, int channels,
                                                    int is_stereo, unsigned char *data, unsigned long size) {
    emit("on_audio_render_data_notify", code, "", {},
         {sample_rate, is_s16, channels, is_stereo, static_cast<int64_t>(size)}, {}, copy_of(data, size));
}

// The size is at index 3 here, not 4 as for sound. The copy is made on the raising thread for each
// call, so its cost grows with the picture size.
void EventFunnelPlayer::on_video_render_data_notify(NotifyType code, int width, int height, int type,
                                                    unsigned char *data, unsigned long size) {
    emit("on_video_render_data_notify", code, "", {}, {width, height, type, static_cast<int64_t>(size)}, {},
         copy_of(data, size));
}

void EventFunnelPlayer::on_audio_render_interrupt_notify(NotifyType code, int force_type, int hint) {
    emit("on_audio_render_interrupt_notify", code, "", {}, {force_type, hint});
}

}  // namespace ZMedia
