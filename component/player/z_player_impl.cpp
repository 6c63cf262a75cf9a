#include "component/player/z_player_impl.h"

#include "common/model/media_model.h"
#include "common/notify/notify_keys.h"
#include "component/player/player_command/end_change_state_command.h"
#include "component/player/player_command/init_change_state_command.h"
#include "component/player/player_command/player_release_change_state_command.h"

namespace ZMedia {

ZPlayerImpl::ZPlayerImpl(std::unique_ptr<BaseLog> log)
    : Logable(log.get()), base_log_(std::move(log)), state_manager_(log_, PlayerStateEnum::NONE) {
    if (base_log_)
        base_log_->init();
    state_manager_.add_state_changed_listener(this);
}

ZPlayerImpl::~ZPlayerImpl() = default;

void ZPlayerImpl::on_state_changed(PlayerStateEnum state) { state_copy_ = static_cast<int>(state); }

void ZPlayerImpl::post_low_priority(std::unique_ptr<IPlayerCommand> command) {
    ZLOG(log_, LOG_LEVEL_DEBUG, "post_low_priority=%s", command->name.c_str());
    low_queue_.push(std::move(command));
}

void ZPlayerImpl::post_high_priority(std::unique_ptr<IPlayerCommand> command) {
    ZLOG(log_, LOG_LEVEL_DEBUG, "post_high_priority=%s", command->name.c_str());
    high_queue_.push(std::move(command));
}

bool ZPlayerImpl::init() {
    if (loop_stop_flag_ || loop_task_.joinable())
        return false;
    init_states();
    interrupter_.start();
    loop_task_ = std::thread(&ZPlayerImpl::event_loop, this);
    post_low_priority(std::make_unique<InitChangeStateCommand>(&state_manager_));
    return true;
}

bool ZPlayerImpl::uninit() {
    // Without a release the loop would never end.
    release();
    if (loop_task_.joinable())
        loop_task_.join();
    interrupter_.stop();
    if (base_log_)
        base_log_->log(BaseLog::LOG_LEVEL_INFO, "player uninit");
    return true;
}

bool ZPlayerImpl::release() {
    if (loop_stop_flag_)
        return false;
    raise_serial();
    loop_stop_flag_ = true;
    command_signal_.ring();
    return true;
}

int ZPlayerImpl::raise_serial() {
    int serial = ++serial_;
    interrupter_.post_interrupt_current_command(serial);
    return serial;
}

void ZPlayerImpl::init_states() {
    state_manager_.add_state(PlayerStateEnum::INIT, create_init_state());
    state_manager_.add_state(PlayerStateEnum::PREPARE, create_prepare_state());
    state_manager_.add_state(PlayerStateEnum::FIRST_FRAME_PAUSE, create_first_frame_pause_state());
    state_manager_.add_state(PlayerStateEnum::PLAYING, create_playing_state());
    state_manager_.add_state(PlayerStateEnum::STOPPED, create_stop_state());
    state_manager_.add_state(PlayerStateEnum::END, create_end_state());
    state_manager_.add_state(PlayerStateEnum::PAUSED_RENDER, create_pause_render_state());
    state_manager_.add_state(PlayerStateEnum::PAUSED, create_pause_state());
    state_manager_.add_state(PlayerStateEnum::SEEKING, create_seeking_state());
    state_manager_.add_state(PlayerStateEnum::COMPLETED, create_complete_state());
    state_manager_.add_state(PlayerStateEnum::MISTAKE, create_error_state());
    state_manager_.add_state(PlayerStateEnum::RELEASE, create_release_state());
    state_manager_.add_state(PlayerStateEnum::MEDIA_ITEM_PREPARE, create_media_item_prepare_state());
}

void ZPlayerImpl::event_loop() {
    while (!loop_stop_flag_) {
        // One wait covers both queues; high always goes first.
        std::unique_ptr<IPlayerCommand> command = high_queue_.try_pop();
        if (!command)
            command = low_queue_.try_pop();
        if (command)
            run_command(std::move(command));
        else
            command_signal_.wait();
    }
    finish_loop();
}

void ZPlayerImpl::run_command(std::unique_ptr<IPlayerCommand> command) {
    PlayerStateEnum state = state_manager_.get_current_state();
    interrupter_.on_command_before_execute(command.get());
    if (command->serial != 0 && command->serial < serial_.load()) {
        ZLOG(log_, LOG_LEVEL_DEBUG, "serial_not_match_command=%s", command->name.c_str());
    } else if (command->is_allow_state(state)) {
        ZLOG(log_, LOG_LEVEL_DEBUG, "execute_command=%s", command->name.c_str());
        command->execute();
    } else {
        ZLOG(log_, LOG_LEVEL_DEBUG, "not_allow_command=%s", command->name.c_str());
        const JointIndex &key = NotifyKeys::global();
        on_notify(key.get_user_type(), key.get_url_type(), key.get_quality(), key.get_stream_id(),
                  key.get_stream_index(), key.get_media_type(), NOTIFY_COMMAND_NOT_ALLOWED, 2,
                  NotifyArgs(command->name.c_str(), static_cast<int>(state)));
    }
    // Out of the interrupter's reach before it is freed.
    interrupter_.on_command_after_execute(command.get());
}

void ZPlayerImpl::finish_loop() {
    high_queue_.clear();
    low_queue_.clear();
    // Run whatever the state, unfiltered and beyond the interrupter's reach.
    PlayerReleaseChangeStateCommand(&state_manager_, &model_).execute();
    EndChangeStateCommand(&state_manager_).execute();
}

}  // namespace ZMedia
