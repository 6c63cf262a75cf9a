/*
 * Declares the player that sits between the application and the player core. Control comes in
 * through the public methods, which set flags or post commands, and events come back through the
 * on_ overrides, which pack their values into a NotifyVector for the sink. Raw audio and video
 * take a longer way through post_payload, which reserves their bytes before copying. Posted
 * commands and states keep the addresses of background_ and platform_, so the loop must have ended
 * before those members go.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "component/player/z_player_impl.h"
#include "harmony/notify/notify_vector.h"
#include "harmony/notify/payload_budget.h"
#include "harmony/player/z_harmony_player_modules.h"
#include "harmony/player_command/background_flags.h"

namespace ZMedia {

// The player as the application drives it: the platform's states build the
// pipeline, state changes and events go to a report sink (the JS callbacks,
// or a recorder in tests), and it follows the application's background.
class ZHarmonyPlayer : public ZPlayerImpl {
public:
    // payload_limit is in bytes and counts only what goes through post_payload. log_level is cast
    // as it is to the log's own enum, so it must be one of that enum's values.
    ZHarmonyPlayer(std::unique_ptr<IReportSink> sink, std::string local_dir, int log_level,
                   PlayerIdentity identity = {}, size_t payload_limit = PayloadBudget::DEFAULT_LIMIT_BYTES);
    ~ZHarmonyPlayer() override;

    // Ends the loop and every reporting thread, then closes the sink: the
    // reports queued so far still arrive, later ones are dropped.
    bool uninit() override;

    // The sink gets the state as an int, and not quite as the core has it: PAUSED is kept back and
    // FIRST_FRAME_PAUSE is sent as PAUSED_RENDER.
    void on_state_changed(PlayerStateEnum state) override;

    // Takes ownership of the model. True means the base returned a nonzero value for the request.
    bool play_media_model(std::unique_ptr<MediaModel> model, long start_position,
                          bool force_software_decode);
    // 0, or an id that names no window, leaves the player without one. True.
    bool set_surface_id(uint64_t surface_id);
    // Only stores the choice. The background and foreground commands read it when they run, so a
    // change made before a queued command executes still counts for that command.
    void set_background_play_enable(bool enable);
    // Sets in_background before posting, because the command checks it and does nothing if the
    // application has already come back.
    void enter_background();
    // Clears in_background before posting, for the same check the other way round. Whether the
    // input is live is decided at this call and carried by the command.
    void enter_foreground();

    // The dispatcher operations: each sends its code's values to the sink.
    void on_stream_open_notify(const std::string &user_type, URLType url_type, int quality,
                               int stream_id, int stream_index, AVMediaType media_type,
                               NotifyType code, int64_t duration) override;
    // Reports nothing to the sink.
    void on_stream_io_error_notfiy(const std::string &user_type, URLType url_type, int quality,
                                   int stream_id, int stream_index, AVMediaType media_type,
                                   NotifyType code) override;
    void on_stream_connect_start_notify(const std::string &user_type, URLType url_type, int quality,
                                        const char *url, int retry, NotifyType code) override;
    void on_stream_connect_end_notify(const std::string &user_type, URLType url_type, int quality,
                                      const char *url, int result, int retry,
                                      NotifyType code) override;
    void on_stream_open_error_notify(const std::string &user_type, URLType url_type, int quality,
                                     const char *url, int error, NotifyType code) override;
    void on_stream_not_support_codec_format(const std::string &user_type, URLType url_type,
                                            int quality, int stream_id, int stream_index,
                                            AVMediaType media_type, NotifyType code,
                                            int codec_id) override;
    void on_render_progress_notify(const std::string &user_type, URLType url_type, int quality,
                                   int stream_id, int stream_index, AVMediaType media_type,
                                   NotifyType code, int64_t position) override;
    // The serial is not passed on; JS gets the elapsed milliseconds alone.
    void on_screen_render_first_frame(NotifyType code, int64_t elapsed_ms, int serial) override;
    void on_render_buffering_change_notify(NotifyType code) override;
    void on_fps_notify(NotifyType code, int fps) override;
    void on_bitrate_notify(NotifyType code, int64_t bitrate) override;
    // Both values stay 64 bits wide up to JS, so a byte count above 2147483647 arrives whole.
    void on_download_notify(NotifyType code, int64_t bytes, int64_t cached_end) override;
    void on_event_loop_not_allow_notfiy(const std::string &user_type, URLType url_type, int quality,
                                        int stream_id, int stream_index, AVMediaType media_type,
                                        NotifyType code, const char *command_name,
                                        PlayerStateEnum state) override;
    // Of the three ints, this and the video changed, failed and cancelled events send a and b and
    // drop c.
    void on_quality_switch_start_notify(NotifyType code, const std::string &user_type,
                                        URLType url_type, int a, int b, int c) override;
    void on_quality_video_changed_notify(NotifyType code, const std::string &user_type,
                                         URLType url_type, int a, int b, int c) override;
    // Reports nothing to the sink, unlike the video change above.
    void on_quality_audio_changed_notify(NotifyType code, const std::string &user_type,
                                         URLType url_type, int a, int b, int c) override;
    void on_quality_switch_failed_notify(NotifyType code, const std::string &user_type,
                                         URLType url_type, int a, int b, int c) override;
    void on_quality_switch_canceld_notify(NotifyType code, const std::string &user_type,
                                          URLType url_type, int a, int b, int c) override;
    void on_quality_switch_retry_later(NotifyType code, const std::string &user_type,
                                       URLType url_type, int quality) override;
    void on_speed_change_notify(NotifyType code, float speed) override;
    void on_video_decode_type_notify(NotifyType code, int type) override;
    void on_decode_open_codec_error_notify(NotifyType code, int decoder_type) override;
    void on_decode_send_packet_error_notify(NotifyType code, int decoder_type, int error) override;
    void on_decode_unable_handle_receive_frame_error_notify(NotifyType code, int decoder_type,
                                                            int error) override;
    void on_render_transform_not_support_format_notify(NotifyType code) override;
    // A null side_data is accepted and reports nothing.
    void on_video_sei_notify(NotifyType code, AVFrameSideData *side_data) override;
    // size is the length of the jpeg bytes. They are posted directly, outside the payload budget.
    void on_shoot_video_success_notify(NotifyType code, const unsigned char *jpeg, int width, int height,
                                       int format, unsigned long size) override;
    void on_shoot_video_failed_notify(NotifyType code) override;
    void on_audio_volume_change_notify(NotifyType code, int volume) override;
    void on_video_render_frame_size_change_notify(NotifyType code, int width, int height) override;
    void on_audio_render_mute_state_change_notify(NotifyType code, bool mute) override;
    void on_seek_failed_notify(NotifyType code) override;
    void on_seek_successful_notify(NotifyType code) override;
    void on_subtitle_render_text_change_notify(NotifyType code, const char *text) override;
    void on_subtitle_change_notify(NotifyType code, const char *name) override;
    // One operation for more than one code: the code itself decides the bool that JS receives.
    void on_subtitle_enable_notify(NotifyType code) override;
    void on_subtitle_load_result_notify(NotifyType code, const char *name, bool loaded) override;
    void on_subtitle_decode_result_notify(NotifyType code, const char *name, bool parsed) override;
    void on_audio_render_device_start_notify(NotifyType code, bool started) override;
    // May be dropped when JS falls behind, as the video data below may be, so a listener cannot
    // count on an unbroken run of buffers.
    void on_audio_render_data_notify(NotifyType code, int sample_rate, int is_s16, int channels,
                                     int is_stereo, unsigned char *data,
                                     unsigned long size) override;
    void on_video_render_data_notify(NotifyType code, int width, int height, int type,
                                     unsigned char *data, unsigned long size) override;
    void on_audio_render_interrupt_notify(NotifyType code, int force_type, int hint) override;

protected:
    // These four replace the base's states with ones that know platform_; the init state is also
    // given the local directory.
    std::unique_ptr<BaseState> create_init_state() override;
    std::unique_ptr<BaseState> create_prepare_state() override;
    std::unique_ptr<BaseState> create_release_state() override;
    std::unique_ptr<BaseState> create_media_item_prepare_state() override;

private:
    // Moves the contents out, so the caller's vector must not be used afterwards.
    void post(NotifyVector &vector);
    // For temporaries. Inside the body the parameter has a name and is an lvalue, so the call
    // picks the overload above and does not recurse.
    void post(NotifyVector &&vector) { post(vector); }
    // A raw data payload: dropped, before any copy, while JS has the
    // budget's bytes queued.
    template <typename Fill> void post_payload(NotifyType code, size_t bytes, Fill fill) {
        // Holds the reservation. If it were not moved into the vector below, it would end with
        // this function while the data was still queued.
        PayloadBudget::Share share;
        // Reserving comes before the vector is built, so a refused payload costs neither an
        // allocation nor a copy here, and fill is not called.
        if (!payload_budget_->reserve(bytes, &share))
            return;
        NotifyVector vector(code);
        fill(vector);
        // From here the reservation lives as long as the vector, wherever the sink takes it.
        vector.hold(std::move(share));
        post(vector);
    }

    // Declared first of these members and so destroyed last among them. The pointer is const: one
    // sink serves the player for its whole life.
    const std::unique_ptr<IReportSink> sink_;
    const std::shared_ptr<PayloadBudget> payload_budget_;
    // Shared with the background commands by address, and written from more than one thread, which
    // is why its fields are atomic.
    BackgroundFlags background_;
    ZHarmonyPlayerModules platform_;
};

}  // namespace ZMedia
