#include "component/player/event_funnel_player.h"

#include <cmath>
#include <cstdlib>

namespace ZMedia {

void EventFunnelPlayer::on_stream_open_notify(const std::string &user_type, URLType url_type, int quality,
                                              int stream_id, int stream_index, AVMediaType media_type, NotifyType code,
                                              int64_t duration) {
    PlayerEvent event;
    event.operation = "on_stream_open_notify";
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.key.push_back(quality);
    event.key.push_back(stream_id);
    event.key.push_back(stream_index);
    event.key.push_back(media_type);
    event.code = code;
    event.numbers.push_back(duration);
    on_player_event(event);
}

void EventFunnelPlayer::on_stream_io_error_notfiy(const std::string &user_type, URLType url_type, int quality,
                                                  int stream_id, int stream_index, AVMediaType media_type,
                                                  NotifyType code) {
    PlayerEvent event;
    event.operation = "on_stream_io_error_notfiy";
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.key.push_back(quality);
    event.key.push_back(stream_id);
    event.key.push_back(stream_index);
    event.key.push_back(media_type);
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_stream_connect_start_notify(const std::string &user_type, URLType url_type, int quality,
                                                       const char *url, int retry, NotifyType code) {
    PlayerEvent event;
    event.operation = "on_stream_connect_start_notify";
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.key.push_back(quality);
    event.texts.push_back(url ? url : "");
    event.numbers.push_back(retry);
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_stream_connect_end_notify(const std::string &user_type, URLType url_type, int quality,
                                                     const char *url, int result, int retry, NotifyType code) {
    PlayerEvent event;
    event.operation = "on_stream_connect_end_notify";
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.key.push_back(quality);
    event.texts.push_back(url ? url : "");
    event.numbers.push_back(result);
    event.numbers.push_back(retry);
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_stream_open_error_notify(const std::string &user_type, URLType url_type, int quality,
                                                    const char *url, int error, NotifyType code) {
    PlayerEvent event;
    event.operation = "on_stream_open_error_notify";
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.key.push_back(quality);
    event.texts.push_back(url ? url : "");
    event.numbers.push_back(error);
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_stream_not_support_codec_format(const std::string &user_type, URLType url_type, int quality,
                                                           int stream_id, int stream_index, AVMediaType media_type,
                                                           NotifyType code, int codec_id) {
    PlayerEvent event;
    event.operation = "on_stream_not_support_codec_format";
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.key.push_back(quality);
    event.key.push_back(stream_id);
    event.key.push_back(stream_index);
    event.key.push_back(media_type);
    event.code = code;
    event.numbers.push_back(codec_id);
    on_player_event(event);
}

void EventFunnelPlayer::on_render_progress_notify(const std::string &user_type, URLType url_type, int quality,
                                                  int stream_id, int stream_index, AVMediaType media_type,
                                                  NotifyType code, int64_t position) {
    PlayerEvent event;
    event.operation = "on_render_progress_notify";
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.key.push_back(quality);
    event.key.push_back(stream_id);
    event.key.push_back(stream_index);
    event.key.push_back(media_type);
    event.code = code;
    event.numbers.push_back(position);
    on_player_event(event);
}

void EventFunnelPlayer::on_screen_render_first_frame(NotifyType code, int64_t elapsed_ms, int serial) {
    PlayerEvent event;
    event.operation = "on_screen_render_first_frame";
    event.code = code;
    event.numbers.push_back(elapsed_ms);
    event.numbers.push_back(serial);
    on_player_event(event);
}

void EventFunnelPlayer::on_render_buffering_change_notify(NotifyType code) {
    PlayerEvent event;
    event.operation = "on_render_buffering_change_notify";
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_fps_notify(NotifyType code, int fps) {
    PlayerEvent event;
    event.operation = "on_fps_notify";
    event.code = code;
    event.numbers.push_back(fps);
    on_player_event(event);
}

void EventFunnelPlayer::on_bitrate_notify(NotifyType code, int64_t bitrate) {
    PlayerEvent event;
    event.operation = "on_bitrate_notify";
    event.code = code;
    event.numbers.push_back(bitrate);
    on_player_event(event);
}

void EventFunnelPlayer::on_download_notify(NotifyType code, int64_t bytes, int64_t cached_end) {
    PlayerEvent event;
    event.operation = "on_download_notify";
    event.code = code;
    event.numbers.push_back(bytes);
    event.numbers.push_back(cached_end);
    on_player_event(event);
}

void EventFunnelPlayer::on_event_loop_not_allow_notfiy(const std::string &user_type, URLType url_type, int quality,
                                                       int stream_id, int stream_index, AVMediaType media_type,
                                                       NotifyType code, const char *command_name,
                                                       PlayerStateEnum state) {
    PlayerEvent event;
    event.operation = "on_event_loop_not_allow_notfiy";
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.key.push_back(quality);
    event.key.push_back(stream_id);
    event.key.push_back(stream_index);
    event.key.push_back(media_type);
    event.code = code;
    event.texts.push_back(command_name ? command_name : "");
    event.numbers.push_back(static_cast<int64_t>(state));
    on_player_event(event);
}

void EventFunnelPlayer::on_quality_switch_start_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                       int a, int b, int c) {
    PlayerEvent event;
    event.operation = "on_quality_switch_start_notify";
    event.code = code;
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.numbers.push_back(a);
    event.numbers.push_back(b);
    event.numbers.push_back(c);
    on_player_event(event);
}

void EventFunnelPlayer::on_quality_video_changed_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                        int a, int b, int c) {
    PlayerEvent event;
    event.operation = "on_quality_video_changed_notify";
    event.code = code;
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.numbers.push_back(a);
    event.numbers.push_back(b);
    event.numbers.push_back(c);
    on_player_event(event);
}

void EventFunnelPlayer::on_quality_audio_changed_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                        int a, int b, int c) {
    PlayerEvent event;
    event.operation = "on_quality_audio_changed_notify";
    event.code = code;
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.numbers.push_back(a);
    event.numbers.push_back(b);
    event.numbers.push_back(c);
    on_player_event(event);
}

void EventFunnelPlayer::on_quality_switch_failed_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                        int a, int b, int c) {
    PlayerEvent event;
    event.operation = "on_quality_switch_failed_notify";
    event.code = code;
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.numbers.push_back(a);
    event.numbers.push_back(b);
    event.numbers.push_back(c);
    on_player_event(event);
}

void EventFunnelPlayer::on_quality_switch_canceld_notify(NotifyType code, const std::string &user_type,
                                                         URLType url_type, int a, int b, int c) {
    PlayerEvent event;
    event.operation = "on_quality_switch_canceld_notify";
    event.code = code;
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.numbers.push_back(a);
    event.numbers.push_back(b);
    event.numbers.push_back(c);
    on_player_event(event);
}

void EventFunnelPlayer::on_quality_switch_retry_later(NotifyType code, const std::string &user_type, URLType url_type,
                                                      int quality) {
    PlayerEvent event;
    event.operation = "on_quality_switch_retry_later";
    event.code = code;
    event.user_type = user_type;
    event.key.push_back(url_type);
    event.key.push_back(quality);
    on_player_event(event);
}

void EventFunnelPlayer::on_speed_change_notify(NotifyType code, float speed) {
    PlayerEvent event;
    event.operation = "on_speed_change_notify";
    event.code = code;
    event.numbers.push_back(std::lround(speed * 1000));
    on_player_event(event);
}

void EventFunnelPlayer::on_video_decode_type_notify(NotifyType code, int type) {
    PlayerEvent event;
    event.operation = "on_video_decode_type_notify";
    event.code = code;
    event.numbers.push_back(type);
    on_player_event(event);
}

void EventFunnelPlayer::on_decode_open_codec_error_notify(NotifyType code, int decoder_type) {
    PlayerEvent event;
    event.operation = "on_decode_open_codec_error_notify";
    event.code = code;
    event.numbers.push_back(decoder_type);
    on_player_event(event);
}

void EventFunnelPlayer::on_decode_send_packet_error_notify(NotifyType code, int decoder_type, int error) {
    PlayerEvent event;
    event.operation = "on_decode_send_packet_error_notify";
    event.code = code;
    event.numbers.push_back(decoder_type);
    event.numbers.push_back(error);
    on_player_event(event);
}

void EventFunnelPlayer::on_decode_unable_handle_receive_frame_error_notify(NotifyType code, int decoder_type,
                                                                           int error) {
    PlayerEvent event;
    event.operation = "on_decode_unable_handle_receive_frame_error_notify";
    event.code = code;
    event.numbers.push_back(decoder_type);
    event.numbers.push_back(error);
    on_player_event(event);
}

void EventFunnelPlayer::on_render_transform_not_support_format_notify(NotifyType code) {
    PlayerEvent event;
    event.operation = "on_render_transform_not_support_format_notify";
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_video_sei_notify(NotifyType code, AVFrameSideData *side_data) {
    PlayerEvent event;
    event.operation = "on_video_sei_notify";
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_shoot_video_success_notify(NotifyType code, unsigned char *jpeg, int width, int height,
                                                      int format, unsigned long size) {
    PlayerEvent event;
    event.operation = "on_shoot_video_success_notify";
    event.code = code;
    event.numbers.push_back(width);
    event.numbers.push_back(height);
    event.numbers.push_back(format);
    event.numbers.push_back(size);
    std::free(jpeg);
    on_player_event(event);
}

void EventFunnelPlayer::on_shoot_video_failed_notify(NotifyType code) {
    PlayerEvent event;
    event.operation = "on_shoot_video_failed_notify";
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_audio_volume_change_notify(NotifyType code, int volume) {
    PlayerEvent event;
    event.operation = "on_audio_volume_change_notify";
    event.code = code;
    event.numbers.push_back(volume);
    on_player_event(event);
}

void EventFunnelPlayer::on_video_render_frame_size_change_notify(NotifyType code, int width, int height) {
    PlayerEvent event;
    event.operation = "on_video_render_frame_size_change_notify";
    event.code = code;
    event.numbers.push_back(width);
    event.numbers.push_back(height);
    on_player_event(event);
}

void EventFunnelPlayer::on_audio_render_mute_state_change_notify(NotifyType code, bool mute) {
    PlayerEvent event;
    event.operation = "on_audio_render_mute_state_change_notify";
    event.code = code;
    event.numbers.push_back(mute);
    on_player_event(event);
}

void EventFunnelPlayer::on_seek_failed_notify(NotifyType code) {
    PlayerEvent event;
    event.operation = "on_seek_failed_notify";
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_seek_successful_notify(NotifyType code) {
    PlayerEvent event;
    event.operation = "on_seek_successful_notify";
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_subtitle_render_text_change_notify(NotifyType code, const char *text) {
    PlayerEvent event;
    event.operation = "on_subtitle_render_text_change_notify";
    event.code = code;
    event.texts.push_back(text ? text : "");
    on_player_event(event);
}

void EventFunnelPlayer::on_subtitle_change_notify(NotifyType code, const char *name) {
    PlayerEvent event;
    event.operation = "on_subtitle_change_notify";
    event.code = code;
    event.texts.push_back(name ? name : "");
    on_player_event(event);
}

void EventFunnelPlayer::on_subtitle_enable_notify(NotifyType code) {
    PlayerEvent event;
    event.operation = "on_subtitle_enable_notify";
    event.code = code;
    on_player_event(event);
}

void EventFunnelPlayer::on_subtitle_load_result_notify(NotifyType code, const char *name, bool loaded) {
    PlayerEvent event;
    event.operation = "on_subtitle_load_result_notify";
    event.code = code;
    event.texts.push_back(name ? name : "");
    event.numbers.push_back(loaded);
    on_player_event(event);
}

void EventFunnelPlayer::on_subtitle_decode_result_notify(NotifyType code, const char *name, bool parsed) {
    PlayerEvent event;
    event.operation = "on_subtitle_decode_result_notify";
    event.code = code;
    event.texts.push_back(name ? name : "");
    event.numbers.push_back(parsed);
    on_player_event(event);
}

void EventFunnelPlayer::on_audio_render_device_start_notify(NotifyType code, bool started) {
    PlayerEvent event;
    event.operation = "on_audio_render_device_start_notify";
    event.code = code;
    event.numbers.push_back(started);
    on_player_event(event);
}

void EventFunnelPlayer::on_audio_render_data_notify(NotifyType code, int sample_rate, int is_s16, int channels,
                                                    int is_stereo, unsigned char *data, unsigned long size) {
    PlayerEvent event;
    event.operation = "on_audio_render_data_notify";
    event.code = code;
    event.numbers.push_back(sample_rate);
    event.numbers.push_back(is_s16);
    event.numbers.push_back(channels);
    event.numbers.push_back(is_stereo);
    event.numbers.push_back(size);
    on_player_event(event);
}

void EventFunnelPlayer::on_video_render_data_notify(NotifyType code, int width, int height, int type,
                                                    unsigned char *data, unsigned long size) {
    PlayerEvent event;
    event.operation = "on_video_render_data_notify";
    event.code = code;
    event.numbers.push_back(width);
    event.numbers.push_back(height);
    event.numbers.push_back(type);
    event.numbers.push_back(size);
    on_player_event(event);
}

void EventFunnelPlayer::on_audio_render_interrupt_notify(NotifyType code, int force_type, int hint) {
    PlayerEvent event;
    event.operation = "on_audio_render_interrupt_notify";
    event.code = code;
    event.numbers.push_back(force_type);
    event.numbers.push_back(hint);
    on_player_event(event);
}

}  // namespace ZMedia
