/*
 * Declares the abstract callbacks through which a player's events leave it, with one method per
 * kind of event. Events about an input carry user type, URL type and quality, and those about a
 * single stream add stream id, stream index and media type, so a receiver can tell what they
 * concern. Every event also passes its NotifyType code, but the place of that code in the
 * parameter list differs between groups. Everything except the destructor is pure virtual, so a
 * method added here has to be defined in each concrete implementation before it compiles again.
 */
#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/frame.h>
}

#include "common/model/url_type.h"
#include "common/notify/notify_type.h"
#include "component/player/player_state/player_state_enum.h"

namespace ZMedia {

// How a player hands its events to the platform. Called on the thread that
// raised the event, so an implementation never blocks; texts and buffers are
// valid only during the call unless said otherwise.
class IPlayerNotifyDispatcher {
public:
    // Virtual, so deleting an implementation through this interface runs its own destructor.
    virtual ~IPlayerNotifyDispatcher() = default;

    virtual void on_stream_open_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                                       int stream_index, AVMediaType media_type, NotifyType code,
                                       int64_t duration) = 0;
    virtual void on_stream_io_error_notfiy(const std::string &user_type, URLType url_type, int quality,
                                           int stream_id, int stream_index, AVMediaType media_type,
                                           NotifyType code) = 0;
    // The connect events and the open error identify the input by its url and carry no stream id,
    // index or media type.
    virtual void on_stream_connect_start_notify(const std::string &user_type, URLType url_type, int quality,
                                                const char *url, int retry, NotifyType code) = 0;
    // Result comes before retry; both are ints, so a swapped pair still compiles.
    virtual void on_stream_connect_end_notify(const std::string &user_type, URLType url_type, int quality,
                                              const char *url, int result, int retry, NotifyType code) = 0;
    virtual void on_stream_open_error_notify(const std::string &user_type, URLType url_type, int quality,
                                             const char *url, int error, NotifyType code) = 0;
    // The codec id travels as a plain int, so this header needs libavutil alone and not the codec
    // id enum of libavcodec.
    virtual void on_stream_not_support_codec_format(const std::string &user_type, URLType url_type, int quality,
                                                    int stream_id, int stream_index, AVMediaType media_type,
                                                    NotifyType code, int codec_id) = 0;
    // Has the same parameter list as on_stream_open_notify, with a position where that one has a
    // duration, so the compiler can't catch a mix-up of the two.
    virtual void on_render_progress_notify(const std::string &user_type, URLType url_type, int quality,
                                           int stream_id, int stream_index, AVMediaType media_type,
                                           NotifyType code, int64_t position) = 0;
    // This event and the four after it carry no stream identity, so a receiver can relate them to
    // the player but not to a particular stream.
    virtual void on_screen_render_first_frame(NotifyType code, int64_t elapsed_ms, int serial) = 0;
    virtual void on_render_buffering_change_notify(NotifyType code) = 0;
    virtual void on_fps_notify(NotifyType code, int fps) = 0;
    virtual void on_bitrate_notify(NotifyType code, int64_t bitrate) = 0;
    virtual void on_download_notify(NotifyType code, int64_t bytes, int64_t cached_end) = 0;
    // The state is the player's own enum. The media item's method of the same name ends in
    // MediaItemStateEnum, so a class that implements both interfaces needs two separate overrides.
    virtual void on_event_loop_not_allow_notfiy(const std::string &user_type, URLType url_type, int quality,
                                                int stream_id, int stream_index, AVMediaType media_type,
                                                NotifyType code, const char *command_name,
                                                PlayerStateEnum state) = 0;
    // From here on the code comes first. This event and the next four share one parameter list, so
    // the method called and the code are what tell them apart.
    virtual void on_quality_switch_start_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                int a, int b, int c) = 0;
    virtual void on_quality_video_changed_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                 int a, int b, int c) = 0;
    virtual void on_quality_audio_changed_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                 int a, int b, int c) = 0;
    virtual void on_quality_switch_failed_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                 int a, int b, int c) = 0;
    virtual void on_quality_switch_canceld_notify(NotifyType code, const std::string &user_type, URLType url_type,
                                                  int a, int b, int c) = 0;
    // Carries a single quality, unlike the switch events above with their three ints.
    virtual void on_quality_switch_retry_later(NotifyType code, const std::string &user_type, URLType url_type,
                                               int quality) = 0;
    virtual void on_speed_change_notify(NotifyType code, float speed) = 0;
    virtual void on_video_decode_type_notify(NotifyType code, int type) = 0;
    // Passes the decoder type but no error value; the two decode errors below add one.
    virtual void on_decode_open_codec_error_notify(NotifyType code, int decoder_type) = 0;
    virtual void on_decode_send_packet_error_notify(NotifyType code, int decoder_type, int error) = 0;
    virtual void on_decode_unable_handle_receive_frame_error_notify(NotifyType code, int decoder_type,
                                                                    int error) = 0;
    virtual void on_render_transform_not_support_format_notify(NotifyType code) = 0;
    // In FFmpeg, side data belongs to its AVFrame and is freed with it, so an implementation that
    // needs the bytes later copies them.
    virtual void on_video_sei_notify(NotifyType code, AVFrameSideData *side_data) = 0;
    // The byte count is passed separately, because the length of compressed image data doesn't
    // follow from width and height.
    virtual void on_shoot_video_success_notify(NotifyType code, const unsigned char *jpeg, int width, int height,
                                               int format, unsigned long size) = 0;
    virtual void on_shoot_video_failed_notify(NotifyType code) = 0;
    virtual void on_audio_volume_change_notify(NotifyType code, int volume) = 0;
    virtual void on_video_render_frame_size_change_notify(NotifyType code, int width, int height) = 0;
    virtual void on_audio_render_mute_state_change_notify(NotifyType code, bool mute) = 0;
    virtual void on_seek_failed_notify(NotifyType code) = 0;
    virtual void on_seek_successful_notify(NotifyType code) = 0;
    virtual void on_subtitle_render_text_change_notify(NotifyType code, const char *text) = 0;
    virtual void on_subtitle_change_notify(NotifyType code, const char *name) = 0;
    virtual void on_subtitle_enable_notify(NotifyType code) = 0;
    // The bool carries the outcome, so success and failure arrive through the same method; the
    // decode result below works the same way.
    virtual void on_subtitle_load_result_notify(NotifyType code, const char *name, bool loaded) = 0;
    virtual void on_subtitle_decode_result_notify(NotifyType code, const char *name, bool parsed) = 0;
    virtual void on_audio_render_device_start_notify(NotifyType code, bool started) = 0;
    // The two is_ flags are ints like the rate and the channel count, so the compiler doesn't
    // check their order.
    virtual void on_audio_render_data_notify(NotifyType code, int sample_rate, int is_s16, int channels,
                                             int is_stereo, unsigned char *data, unsigned long size) = 0;
    virtual void on_video_render_data_notify(NotifyType code, int width, int height, int type,
                                             unsigned char *data, unsigned long size) = 0;
    virtual void on_audio_render_interrupt_notify(NotifyType code, int force_type, int hint) = 0;
};

}  // namespace ZMedia
