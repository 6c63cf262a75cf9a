#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/fsm/state_manager.h"
#include "common/log/base_log.h"
#include "common/log/logable.h"
#include "common/model/network_type.h"
#include "common/notify/i_notify_listener.h"
#include "common/transform/audio_transform_params.h"
#include "common/transform/video_transform_params.h"
#include "component/player/i_player_notify_dispatcher.h"
#include "component/player/command_queues.h"
#include "component/player/player_command/i_player_command_handler.h"
#include "component/player/player_command_interrupter.h"
#include "component/player/player_generations.h"
#include "component/player/player_identity.h"
#include "component/player/player_state/player_state_context.h"
#include "component/player/player_state/player_state_enum.h"
#include "component/player/rendered_stream_ends.h"
#include "component/player/z_player_modules.h"
#include "component/player/z_player_settings.h"

namespace ZMedia {

class MediaModel;
class ZMediaItemImpl;

// The platform-neutral player. Its operations only set values or post
// commands; one command loop runs the commands one at a time, high priority
// first, through the state machine, whose states drive the modules. Module
// events come back through on_notify, which hands them to the platform
// through the dispatcher operations. The platform player derives from it and
// supplies the states that build and free the modules.
//
// The loop calls back into the derived class, so a derived destructor calls
// uninit() at the latest.
class ZPlayerImpl : public StateChangedListener<PlayerStateEnum>,
                    public INotifyListener,
                    public IPlayerNotifyDispatcher,
                    public IPlayerCommandHandler,
                    public Logable {
public:
    // Takes the logger and the identity over; the quality reports start
    // recording at once, their sender at the first prepare.
    explicit ZPlayerImpl(std::unique_ptr<BaseLog> log, std::string local_dir = "", PlayerIdentity identity = {});
    ZPlayerImpl(const ZPlayerImpl &) = delete;
    ZPlayerImpl &operator=(const ZPlayerImpl &) = delete;
    ~ZPlayerImpl() override;

    void on_state_changed(PlayerStateEnum state) override;

    void post_low_priority(std::unique_ptr<IPlayerCommand> command) override;
    void post_high_priority(std::unique_ptr<IPlayerCommand> command) override;

    // Creates the states, starts the interrupter and the loop, and queues the
    // init command. False, doing nothing, once released or when already running.
    virtual bool init();
    // Releases first when that has not happened, then waits for the loop and
    // the interrupter, and then for the report sender, so that its last
    // batch holds every event. Safe to call again, and after a refused init.
    virtual bool uninit();

    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id, int stream_index,
                   AVMediaType media_type, NotifyType code, int argc, const NotifyArgs &args) override;

    // Plays the model from the position (ms); returns the new serial.
    int play_media_model_impl(std::unique_ptr<MediaModel> model, long start_position, bool force_software_decode);
    // Plays what the item preloaded, or a copy of its model when it refuses;
    // returns the new serial, or 0, doing nothing, for an item without a model.
    int play_media_item_impl(ZMediaItemImpl *item);
    // These four are false, doing nothing, once released.
    bool stop();
    // Ends the loop: queued commands are dropped unrun, then RELEASE and END run once.
    bool release();
    bool pause();
    bool resume();
    bool pause_render();
    bool resume_render();
    bool seek(long position);
    // Seamless (the new quality takes over some seconds on) or immediate. A
    // seamless request is refused, reported with 40014, while a switch with
    // sound in it is pending.
    bool switch_quality(const std::string &user_type, URLType url_type, int quality, bool immediately);
    // False, changing nothing, for the speed in force and for speeds at or
    // below 0 or not a number.
    bool set_speed(float speed);
    bool set_volume(int volume);
    bool set_mute(bool mute);
    bool set_decoder_type(int type);
    bool set_start_action(int action);
    bool set_seek_mode(int mode);
    bool set_audio_data_callback_enable(bool enable);
    // Loads the model's subtitle of that name.
    bool set_subtitle(const std::string &name);
    // Whether the cue texts are followed and reported (off at first).
    bool set_subtitle_enable(bool enable);
    // False, posting nothing, for a width or height below 1.
    bool synch_render_view_size(int width, int height);
    bool set_render_ratio(int ratio);
    bool set_blind_type(int type);
    // One screenshot of the picture on screen, reported as 11006 (or 11007).
    bool shoot_video(bool source);
    bool set_video_data_callback_enable(bool enable);
    bool set_video_data_callback_type(int type);
    bool set_sei_enable(bool enable);
    bool sync_network_type(NetworkType type);
    bool set_log_level(int level);
    bool log(int level, const std::string &message);
    BaseLog *get_base_log() { return base_log_.get(); }
    bool set_reconstruct_timeline_enable(bool) { return false; }

protected:
    virtual std::unique_ptr<BaseState> create_init_state() = 0;
    virtual std::unique_ptr<BaseState> create_prepare_state() = 0;
    virtual std::unique_ptr<BaseState> create_first_frame_pause_state();
    virtual std::unique_ptr<BaseState> create_playing_state();
    virtual std::unique_ptr<BaseState> create_stop_state();
    virtual std::unique_ptr<BaseState> create_end_state();
    virtual std::unique_ptr<BaseState> create_pause_render_state();
    virtual std::unique_ptr<BaseState> create_pause_state();
    virtual std::unique_ptr<BaseState> create_seeking_state();
    virtual std::unique_ptr<BaseState> create_complete_state();
    virtual std::unique_ptr<BaseState> create_error_state();
    virtual std::unique_ptr<BaseState> create_release_state() = 0;
    virtual std::unique_ptr<BaseState> create_media_item_prepare_state() = 0;

    // Raises the player serial, so older queued commands are dropped, and asks
    // the interrupter to cut short an older command in execution.
    int raise_serial();
    int current_serial() const { return serial_.load(); }
    // For commands that read the serial when they execute, not when posted.
    const std::atomic<int> *serial_counter() const { return &serial_; }
    // Whether the model played last is live.
    bool is_live_input() const { return is_live_.load(); }
    // What the states are built with.
    PlayerStateContext state_context();
    // Quality serial -> URL type of each switch started and not finished.
    std::map<int, URLType> pending_switches() const;

private:
    void init_states();
    void event_loop();
    void run_command(std::unique_ptr<IPlayerCommand> command);
    void finish_loop();
    void post_complete();
    // Gives the render engine a copy of the video settings as they are now.
    void post_video_transform_params();
    // Encodes the pass's picture (rows top first) for the application.
    void report_screenshot(const unsigned char *pixels, int width, int height, int bytes_per_pixel);
    void post_error(NotifyType code);
    bool is_video_only_input();
    // The rows of the quality switches; false for another code.
    bool on_switch_notify(const std::string &user_type, URLType url_type, int quality, NotifyType code,
                          const NotifyArgs &args);
    void clear_pending_switches();
    void forget_switches_up_to(int quality_serial);
    void forget_switch(int quality_serial);
    bool on_loop_thread() const { return std::this_thread::get_id() == loop_thread_id_.load(); }
    // The picture counts for the position: no sound leads it.
    bool video_leads_position();
    // Every rendered stream has ended: the position reaches the duration.
    void complete_at_end(const std::string &user_type, URLType url_type, int quality, int stream_id,
                         int stream_index, AVMediaType media_type);
    void report_progress(const std::string &user_type, URLType url_type, int quality, int stream_id,
                         int stream_index, AVMediaType media_type, int64_t position);

    // First member: everything below may log while it is destroyed.
    const std::unique_ptr<BaseLog> base_log_;

protected:
    ZPlayerModules modules_;
    ZPlayerSettings settings_;
    AudioTransformParams audio_params_;
    VideoTransformParams video_params_;
    PlayerGenerations generations_;
    RenderedStreamEnds ends_;
    StateManager<PlayerStateEnum> state_manager_;
    // What other threads read of the state; written by on_state_changed.
    std::atomic<int> state_copy_{1};
    // The model being played; freed by the stop and release commands.
    std::unique_ptr<MediaModel> model_;
    const std::string local_dir_;

private:
    std::atomic<bool> is_live_{false};
    std::atomic<int64_t> current_position_{0};
    std::atomic<int64_t> duration_{0};
    std::atomic<bool> audio_start_failed_{false};
    std::atomic<bool> sei_enabled_{false};
    // Unsupported transform formats come every frame: the app hears every 60th.
    std::atomic<int> transform_warning_count_{0};
    // The player serial of the last switch request.
    std::atomic<int> switch_serial_{0};
    mutable std::mutex pending_switches_mutex_;
    // Guarded by pending_switches_mutex_.
    std::map<int, URLType> pending_switches_;
    // The URL type of the input last opened; notification threads read it
    // while the loop may be replacing the input.
    std::atomic<URLType> input_url_type_{ZURLTYPE_INVALID};

    CommandQueues<IPlayerCommand> queues_;
    std::atomic<int> serial_{0};
    std::atomic<bool> loop_stop_flag_{false};
    PlayerCommandInterrupter interrupter_;
    std::thread loop_task_;
    // Who reports on the loop: the open of a prepare or a quality switch.
    std::atomic<std::thread::id> loop_thread_id_{};
};

}  // namespace ZMedia
