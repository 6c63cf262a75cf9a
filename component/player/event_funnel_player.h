/*
 * Reduces many differently shaped player callbacks to a single virtual call that a derived class
 * implements. The overrides replace the handlers inherited from ZPlayerImpl, and each passes its
 * arguments through the private emit, which fills a PlayerEvent and calls on_player_event. The
 * class adds no data members and no locking, so a handler that can be reached from several threads
 * has to guard its own state. Events must have stopped before the derived part is destroyed,
 * because on_player_event has no body in this class to fall back on.
 */
#pragma once

#include "component/player/player_event.h"
#include "component/player/z_player_impl.h"

namespace ZMedia {

// A player whose dispatcher operations all come out as one kind of event.
// Payloads (a screenshot's JPEG, raw picture and sound data) are copied into
// the event.
class EventFunnelPlayer : public ZPlayerImpl {
public:
    using ZPlayerImpl::ZPlayerImpl;

    // The override keyword ties each signature to the base class: if a parameter changes there,
    // this declaration stops compiling instead of silently becoming a separate method that no
    // dispatcher calls.
    void on_stream_open_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                               int stream_index, AVMediaType media_type, NotifyType code, int64_t duration) override;
    void on_stream_io_error_notfiy(const std::string &user_type, URLType url_type, int quality, int stream_id,
                                   int stream_index, AVMediaType media_type, NotifyType code) override;
    // The url pointer is copied into a string before the handler runs, so the event does not
    // depend on the caller's buffer. The same holds for the other text arguments below.
    void on_stream_connect_start_notify(const std::string &user_type, URLType url_type, int quality, const char *url,
                                        int retry, NotifyType code) override;
    void on_stream_connect_end_notify(const std::string &user_type, URLType url_type, int quality, const char *url,
                                      int result, int retry, NotifyType code) override;
    void on_stream_open_error_notify(const std::string &user_type, URLType url_type, int quality, const char *url,
                                     int error, NotifyType code) override;
    void on_stream_not_support_codec_format(const std::string &user_type, URLType url_type, int quality, int stream_id,
                                            int stream_index, AVMediaType media_type, NotifyType code,
                                            int codec_id) override;
    void on_render_progress_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                                   int stream_index, AVMediaType media_type, NotifyType code,
                                   int64_t position) override;
    // From here on, the operations without a user_type parameter produce events with an empty user
    // type and an empty key.
    void on_screen_render_first_frame(NotifyType code, int64_t elapsed_ms, int serial) override;
    void on_render_buffering_change_notify(NotifyType code) override;
    void on_fps_notify(NotifyType code, int fps) override;
    void on_bitrate_notify(NotifyType code, int64_t bitrate) override;
    void on_download_notify(NotifyType code, int64_t bytes, int64_t cached_end) override;
    // Reports the name and the state as event data, so a consumer can see which command was
    // refused and in which state.
    void on_event_loop_not_allow_notfiy(const std::string &user_type, URLType url_type, int quality, int stream_id,
                                        int stream_index, AVMediaType media_type, NotifyType code,
                                        const char *command_name, PlayerStateEnum state) override;
    // The switch events have the same parameters and the same event layout, so only the operation
    // and the code tell them apart. The retry event further down is the exception, with a quality
    // and no trailing numbers.
    void on_quality_switch_start_notify(NotifyType code, const std::string &user_type, URLType url_type, int a, int b,
                                        int c) override;
    void on_quality_video_changed_notify(NotifyType code, const std::string &user_type, URLType url_type, int a, int b,
                                         int c) override;
    void on_quality_audio_changed_notify(NotifyType code, const std::string &user_type, URLType url_type, int a, int b,
                                         int c) override;
    void on_quality_switch_failed_notify(NotifyType code, const std::string &user_type, URLType url_type, int a, int b,
                                         int c) override;
    void on_quality_switch_canceld_notify(NotifyType code, const std::string &user_type, URLType url_type, int a, int b,
                                          int c) override;
    void on_quality_switch_retry_later(NotifyType code, const std::string &user_type, URLType url_type,
                                       int quality) override;
    // Reaches the consumer as a whole number of thousandths, so 0.5 is read as 500 and has to be
    // divided by 1000 again.
    void on_speed_change_notify(NotifyType code, float speed) override;
    void on_video_decode_type_notify(NotifyType code, int type) override;
    void on_decode_open_codec_error_notify(NotifyType code, int decoder_type) override;
    void on_decode_send_packet_error_notify(NotifyType code, int decoder_type, int error) override;
    void on_decode_unable_handle_receive_frame_error_notify(NotifyType code, int decoder_type, int error) override;
    void on_render_transform_not_support_format_notify(NotifyType code) override;
    void on_video_sei_notify(NotifyType code, AVFrameSideData *side_data) override;
    // The caller keeps ownership of jpeg and may release it once this returns, since the event
    // holds its own copy.
    void on_shoot_video_success_notify(NotifyType code, const unsigned char *jpeg, int width, int height, int format,
                                       unsigned long size) override;
    void on_shoot_video_failed_notify(NotifyType code) override;
    void on_audio_volume_change_notify(NotifyType code, int volume) override;
    void on_video_render_frame_size_change_notify(NotifyType code, int width, int height) override;
    void on_audio_render_mute_state_change_notify(NotifyType code, bool mute) override;
    void on_seek_failed_notify(NotifyType code) override;
    void on_seek_successful_notify(NotifyType code) override;
    void on_subtitle_render_text_change_notify(NotifyType code, const char *text) override;
    void on_subtitle_change_notify(NotifyType code, const char *name) override;
    void on_subtitle_enable_notify(NotifyType code) override;
    void on_subtitle_load_result_notify(NotifyType code, const char *name, bool loaded) override;
    void on_subtitle_decode_result_notify(NotifyType code, const char *name, bool parsed) override;
    void on_audio_render_device_start_notify(NotifyType code, bool started) override;
    // Both raw data operations take a writable pointer but only read from it. Changes a handler
    // makes to its copy of the bytes do not reach the buffer being rendered.
    void on_audio_render_data_notify(NotifyType code, int sample_rate, int is_s16, int channels, int is_stereo,
                                     unsigned char *data, unsigned long size) override;
    void on_video_render_data_notify(NotifyType code, int width, int height, int type, unsigned char *data,
                                     unsigned long size) override;
    void on_audio_render_interrupt_notify(NotifyType code, int force_type, int hint) override;

protected:
    // On the thread that raised the event; must not block.
    virtual void on_player_event(const PlayerEvent &event) = 0;

private:
    // The defaults let an operation without text or payload leave both out. One that has a payload
    // but no text must still pass empty texts to reach the last parameter. A new operation should
    // go through here with its own method name, so that its events take the same path as the rest.
    void emit(const char *operation, NotifyType code, const std::string &user_type, std::vector<int64_t> key,
              std::vector<int64_t> numbers, std::vector<std::string> texts = {},
              std::vector<uint8_t> bytes = {});
};

}  // namespace ZMedia
