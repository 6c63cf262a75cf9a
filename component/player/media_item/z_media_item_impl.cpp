/*
 * Runs one media item on a thread of its own. start registers the states, builds the input and
 * detector, launches event_loop and queues the prepare command. Later requests are queued too, so
 * a true result means accepted, not done. The loop takes one command at a time, checks it against
 * the current state, and reports a refused one through on_notify. mutex_ covers the model and
 * modules, listener_mutex_ the two listeners; stop_flag_, set by the stop command, turns further
 * requests away.
 */
#include "component/player/media_item/z_media_item_impl.h"

#include "common/notify/notify_keys.h"
#include "component/player/media_item/media_item_command/media_item_commands.h"
#include "component/player/media_item/media_item_state/media_item_states.h"

namespace ZMedia {

// Logable is a base, so it is built before the members and reads the raw pointer while `log` still
// owns the logger. Only then does base_log_ take it over.
ZMediaItemImpl::ZMediaItemImpl(std::unique_ptr<BaseLog> log, std::string local_dir)
    : Logable(log.get()), base_log_(std::move(log)), local_dir_(std::move(local_dir)),
      state_manager_(log_, MediaItemStateEnum::ITEM_NONE) {}

ZMediaItemImpl::~ZMediaItemImpl() {
    // The order matters: uninit joins the loop, which ends only after the stop command queued here
    // has run.
    stop();
    uninit();
}

// Holds pointers into this item, so a state built from it must not outlive the item. All such
// states share one mutex and one stop request.
MediaItemStateContext ZMediaItemImpl::state_context() {
    return MediaItemStateContext{&modules_, &mutex_, &state_manager_, this, this,
                                 &buffering_, &input_setting_, &stop_requested_, log_};
}

// The create methods are virtual and called from start, not from the constructor, where an
// override in a derived class would not be reached.
std::unique_ptr<BaseState> ZMediaItemImpl::create_prepare_state() {
    return std::make_unique<MediaItemPrepareState>(state_context());
}
std::unique_ptr<BaseState> ZMediaItemImpl::create_loading_state() {
    return std::make_unique<MediaItemLoadingState>(state_context());
}
std::unique_ptr<BaseState> ZMediaItemImpl::create_pause_state() {
    return std::make_unique<MediaItemPauseState>(state_context());
}
std::unique_ptr<BaseState> ZMediaItemImpl::create_stop_state() {
    return std::make_unique<MediaItemStopState>(state_context());
}
// Built without the context, so this state gets no access to the modules.
std::unique_ptr<BaseState> ZMediaItemImpl::create_used_state() { return std::make_unique<MediaItemPassiveState>(); }
std::unique_ptr<BaseState> ZMediaItemImpl::create_prepare_use_state() {
    return std::make_unique<MediaItemPassiveState>();
}
std::unique_ptr<BaseState> ZMediaItemImpl::create_error_state() {
    return std::make_unique<MediaItemErrorState>(state_context());
}
std::unique_ptr<BaseState> ZMediaItemImpl::create_discard_state() {
    return std::make_unique<MediaItemPassiveState>();
}

bool ZMediaItemImpl::start(std::unique_ptr<MediaModel> model, long start_position) {
    // The null check comes first, so a call without a model does not use up the single start.
    if (!model || started_.exchange(true))
        return false;
    // Registered before the loop thread exists, so that no state change goes unheard.
    state_manager_.add_state_changed_listener(this);
    using E = MediaItemStateEnum;
    state_manager_.add_state(E::ITEM_PREPARE, create_prepare_state());
    state_manager_.add_state(E::ITEM_LOADING, create_loading_state());
    state_manager_.add_state(E::ITEM_PAUSE, create_pause_state());
    state_manager_.add_state(E::ITEM_STOP, create_stop_state());
    state_manager_.add_state(E::ITEM_USED, create_used_state());
    state_manager_.add_state(E::ITEM_ERROR, create_error_state());
    state_manager_.add_state(E::ITEM_PREPARE_USE, create_prepare_use_state());
    state_manager_.add_state(E::ITEM_DISCARD, create_discard_state());
    interrupter_.start();
    // Taken before the move below: moving the unique_ptr leaves the model at the same address, so
    // the prepare command can still use it.
    MediaModel *prepared = model.get();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        modules_.composite = std::make_unique<InputStreamComposite>(log_);
        modules_.detector = std::make_unique<CacheChainProductDetector>(log_);
        model_ = std::move(model);
    }
    start_position_ = start_position;
    // Must be cleared before the thread starts, since the loop passes this flag to next() from its
    // first turn.
    stop_flag_ = false;
    loop_task_ = std::thread(&ZMediaItemImpl::event_loop, this);
    post_low_priority(
        MediaItemCommandFactory::create_prepare_change_state_command(prepared, start_position, &state_manager_));
    return true;
}

bool ZMediaItemImpl::stop() {
    // Raised before the interrupt, so an open that begins just after it gives up as well. start
    // does not clear it.
    stop_requested_ = true;
    interrupter_.post_interrupt_current_command();
    // Posted without the running check, because stop must also work before start, while stop_flag_
    // is still true. The flag changes when the loop runs this command, not when stop returns.
    post_low_priority(MediaItemCommandFactory::create_stop_command(&stop_flag_));
    return true;
}

bool ZMediaItemImpl::post_when_running(std::unique_ptr<IMediaItemCommand> command) {
    if (stop_flag_)
        return false;
    post_low_priority(std::move(command));
    return true;
}

bool ZMediaItemImpl::pause() {
    return post_when_running(MediaItemCommandFactory::create_pause_change_state_command(&state_manager_));
}

bool ZMediaItemImpl::resume() {
    return post_when_running(MediaItemCommandFactory::create_loading_change_state_command(&state_manager_));
}

// Unlike pause and resume, this cuts the running command short so that the hand-over need not wait
// for a long open. Interrupting before posting keeps the interrupt off the new command. The flag
// is tested again on posting, as the loop may stop in between.
bool ZMediaItemImpl::prepare_use() {
    if (stop_flag_)
        return false;
    interrupter_.post_interrupt_current_command();
    return post_when_running(MediaItemCommandFactory::create_prapare_use_change_state_command(&state_manager_));
}

bool ZMediaItemImpl::used() {
    return post_when_running(MediaItemCommandFactory::create_used_change_state_command(&state_manager_));
}

bool ZMediaItemImpl::discard() {
    return post_when_running(MediaItemCommandFactory::create_discard_change_state_command(&state_manager_));
}

// Not for the loop thread, which cannot join itself. An item that was never started, or was joined
// before, is not joinable and skips the wait.
bool ZMediaItemImpl::uninit() {
    if (loop_task_.joinable())
        loop_task_.join();
    interrupter_.stop();
    ZLOG(log_, LOG_LEVEL_DEBUG, "ZMediaItemImpl unit!");
    return true;
}

void ZMediaItemImpl::post_low_priority(std::unique_ptr<IMediaItemCommand> command) {
    queues_.push_low(std::move(command));
}

void ZMediaItemImpl::post_high_priority(std::unique_ptr<IMediaItemCommand> command) {
    queues_.push_high(std::move(command));
}

bool ZMediaItemImpl::has_media_model() {
    std::lock_guard<std::mutex> lock(mutex_);
    return model_ != nullptr;
}

std::unique_ptr<MediaModel> ZMediaItemImpl::copy_media_model() {
    std::lock_guard<std::mutex> lock(mutex_);
    return model_ ? std::make_unique<MediaModel>(*model_) : nullptr;
}

void ZMediaItemImpl::set_state_listener(StateChangedListener<MediaItemStateEnum> *listener) {
    std::lock_guard<std::mutex> lock(listener_mutex_);
    state_listener_ = listener;
}

void ZMediaItemImpl::set_event_loop_command_not_allow_listener(IMediaItemEventLoopCommandNotAllowListener *listener) {
    std::lock_guard<std::mutex> lock(listener_mutex_);
    refusal_listener_ = listener;
}

// Afterwards has_media_model is false and copy_media_model gives null, while get_start_pos still
// answers, as the position is copied. Before start, or on a second call, the pointers come out
// null; complete() tells the taker.
MediaItemHandOver ZMediaItemImpl::take_over() {
    std::lock_guard<std::mutex> lock(mutex_);
    MediaItemHandOver hand_over;
    // From now on the input reports to the player only.
    if (modules_.composite)
        modules_.composite->remove_notify_listener(this);
    hand_over.composite = std::move(modules_.composite);
    hand_over.detector = std::move(modules_.detector);
    hand_over.model = std::move(model_);
    hand_over.start_position = start_position_;
    return hand_over;
}

bool ZMediaItemImpl::set_log_level(int level) {
    if (base_log_)
        base_log_->set_log_level(static_cast<BaseLog::ZPlayer2LogLevel>(level));
    return true;
}

// The message goes in as an argument of "%s", so percent signs in it are not read as formats.
bool ZMediaItemImpl::log(int level, const std::string &message) {
    if (base_log_)
        base_log_->log_line(static_cast<BaseLog::ZPlayer2LogLevel>(level), static_cast<int>(pthread_self()), __FILE__,
                            __LINE__, "%s", message.c_str());
    return true;
}

// Runs with listener_mutex_ held, which is not recursive: a listener must not set or clear either
// listener from inside its callback. take_over is possible there, since it locks mutex_ instead.
void ZMediaItemImpl::on_state_changed(MediaItemStateEnum state) {
    std::lock_guard<std::mutex> lock(listener_mutex_);
    if (state_listener_)
        state_listener_->on_state_changed(state);
}

void ZMediaItemImpl::on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                               int stream_index, AVMediaType media_type, NotifyType code, int argc,
                               const NotifyArgs &args) {
    switch (code) {
    case NOTIFY_COMMAND_NOT_ALLOWED: {
        // Argument 0 is the command name and argument 1 the state as an int: a refusal in
        // ITEM_PAUSE arrives as 103 and is cast back here.
        const auto state = static_cast<MediaItemStateEnum>(args.get_int(1));
        {
            std::lock_guard<std::mutex> lock(listener_mutex_);
            if (refusal_listener_)
                refusal_listener_->on_command_not_allow(args.get_string(0), state);
        }
        // Called after the lock is released, so the dispatcher may change the listeners.
        on_event_loop_not_allow_notfiy(user_type, url_type, quality, stream_id, stream_index, media_type, code,
                                       args.get_string(0), state);
        break;
    }
    case NOTIFY_STREAM_OPEN_ERROR:
        on_stream_open_error_notfiy(user_type, url_type, quality, stream_id, stream_index, media_type, code);
        break;
    case NOTIFY_STREAM_OPENED:
        on_stream_open_notify(user_type, url_type, quality, stream_id, stream_index, media_type, code,
                              static_cast<long>(args.get_int64(0)));
        break;
    default:
        break;
    }
}

void ZMediaItemImpl::event_loop() {
    // A null command ends the loop. Each command is freed at the end of its turn, after the
    // interrupter has been told that it is over.
    while (std::unique_ptr<IMediaItemCommand> command = queues_.next(stop_flag_)) {
        // Read once, so that the check and the refusal report speak of the same state.
        const MediaItemStateEnum state = state_manager_.get_current_state();
        // Paired with on_command_after_execute for refused commands too; a new early exit between
        // them would break the pair.
        interrupter_.on_command_before_execute(command.get());
        if (command->is_allow_state(state)) {
            command->execute();
        } else {
            ZLOG(log_, LOG_LEVEL_ERROR, "command is not allow command-name=%s prev-state=%d", command->name.c_str(),
                 static_cast<int>(state));
            // A refusal belongs to no particular stream, so it is reported under the global key.
            const JointIndex &key = NotifyKeys::global();
            on_notify(key.get_user_type(), key.get_url_type(), key.get_quality(), key.get_stream_id(),
                      key.get_stream_index(), key.get_media_type(), NOTIFY_COMMAND_NOT_ALLOWED, 2,
                      NotifyArgs(command->name.c_str(), static_cast<int>(state)));
        }
        interrupter_.on_command_after_execute(command.get());
    }
    // Commands still waiting are dropped without being run or reported as refused.
    queues_.clear();
    // Run directly, since nothing reads the queue any more. The state is still asked first, and a
    // refusal here goes unreported.
    MediaItemStopChangeStateCommand stop(&state_manager_);
    if (stop.is_allow_state(state_manager_.get_current_state()))
        stop.execute();
    // No later call is sure to come and end it.
    interrupter_.stop();
    on_event_loop_end();
}

}  // namespace ZMedia
