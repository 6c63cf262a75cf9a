/*
 * Turns the player's calls into commands and runs them one at a time on the thread that init()
 * starts. Operations store a value or post to queues_; event_loop takes the commands out, and
 * run_command filters them by serial and by state before executing them. The counter serial_ links
 * both sides: play, stop and release raise it, which makes older commands that carry a serial
 * stale. After release() sets loop_stop_flag_, the loop thread itself runs the last two state
 * changes, and uninit() joins it.
 */
#include "component/player/z_player_impl.h"

#include <cfloat>
#include <cmath>
#include <mutex>

#include <curl/curl.h>

#include "common/model/media_model.h"
#include "common/notify/notify_keys.h"
#include "component/apm/z_player_apm.h"
#include "component/player/media_item/z_media_item_impl.h"
#include "component/player/player_command/change_state_command.h"
#include "component/player/player_command/player_command_factory.h"
#include "component/player/player_command/player_release_change_state_command.h"
#include "component/player/player_state/playback_states.h"
#include "component/player/player_state/playing_state.h"
#include "component/player/player_state/seeking_state.h"
#include "component/player/player_state/teardown_states.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

namespace {

// The first selected element with a picture decides. Given a selected sound-only element, an
// unselected video element and a selected video element, the third one's type is returned. A model
// with no selected picture gets the plain type.
VideoRenderType video_render_type_of(const MediaModel &model) {
    for (StreamElement *element : *model.get_stream_elements()) {
        URLType type = element->get_url_type();
        if (element->is_selected() && (type == ZAUDIO_AND_VIDEO || type == ZVIDEO))
            return element->get_video_render_type();
    }
    return VIDEO_RENDER_TYPE_PLAIN;
}

// libcurl's global state is made once per process: its set-up is not safe
// to run on two threads at once.
void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

}  // namespace

// Logable, a base class, is built first and takes the raw pointer; the move into base_log_ then
// passes on ownership without changing the address, so log_ stays valid. The logger may be null,
// hence the checks before base_log_ is used.
ZPlayerImpl::ZPlayerImpl(std::unique_ptr<BaseLog> log, std::string local_dir, PlayerIdentity identity)
    : Logable(log.get()), base_log_(std::move(log)), audio_params_(log_, AV_SAMPLE_FMT_S16, 1.0f),
      video_params_(log_), state_manager_(log_, PlayerStateEnum::NONE), local_dir_(std::move(local_dir)) {
    init_curl_once();
    modules_.device_information = std::move(identity.device);
    modules_.app_information = std::move(identity.app);
    if (base_log_)
        base_log_->init();
    state_manager_.add_state_changed_listener(this);
    modules_.apm = std::make_unique<ZPlayerAPM>(modules_.device_information.get(), modules_.app_information.get(),
                                                identity.version, log_, local_dir_);
    modules_.apm->start();
    ZLOG(log_, LOG_LEVEL_DEBUG, "ZPlayer2 Version %s", identity.version.c_str());
}

// Defaulted here because the header only declares MediaModel, and model_ needs the full type to
// delete it. uninit() must have joined loop_task_ by now: destroying a joinable std::thread
// terminates the process.
ZPlayerImpl::~ZPlayerImpl() = default;

void ZPlayerImpl::on_state_changed(PlayerStateEnum state) { state_copy_ = static_cast<int>(state); }

void ZPlayerImpl::post_low_priority(std::unique_ptr<IPlayerCommand> command) {
    ZLOG(log_, LOG_LEVEL_DEBUG, "post_low_priority=%s", command->name.c_str());
    queues_.push_low(std::move(command));
}

void ZPlayerImpl::post_high_priority(std::unique_ptr<IPlayerCommand> command) {
    ZLOG(log_, LOG_LEVEL_DEBUG, "post_high_priority=%s", command->name.c_str());
    queues_.push_high(std::move(command));
}

bool ZPlayerImpl::init() {
    if (loop_stop_flag_ || loop_task_.joinable())
        return false;
    // States and interrupter come before the thread, because the loop may run a command as soon as
    // it starts: calls made before init() can already have queued some.
    init_states();
    interrupter_.start();
    loop_task_ = std::thread(&ZPlayerImpl::event_loop, this);
    post_low_priority(PlayerCommandFactory::create_init_change_state_command(&state_manager_));
    return true;
}

bool ZPlayerImpl::uninit() {
    // Without a release the loop would never end.
    release();
    // The loop still has RELEASE and END to run, so nothing else is stopped until it has ended.
    // The loop thread must not call this, as it cannot join itself. A loop that was never started
    // is not joinable and is skipped.
    if (loop_task_.joinable())
        loop_task_.join();
    // run_command reports to the interrupter around each command, so it has to outlast the loop.
    interrupter_.stop();
    modules_.apm->stop();
    if (base_log_)
        base_log_->log(BaseLog::LOG_LEVEL_INFO, "player uninit");
    return true;
}

int ZPlayerImpl::play_media_model_impl(std::unique_ptr<MediaModel> model, long start_position,
                                       bool force_software_decode) {
    // 0 cannot be mistaken for a play: the counter starts at 0 and is raised before use, so the
    // first serial is 1.
    if (!model)
        return 0;
    is_live_ = model->is_live();
    // The prepare hands the engine the params with it.
    video_params_.set_video_render_type(video_render_type_of(*model));
    int serial = raise_serial();
    modules_.apm->on_play_start(false, model.get());
    // A speed set for the last play does not carry over. After a play at 2.0 this posts a speed
    // command before the prepare; when 1.0 is already in force it posts nothing.
    set_speed(1.0f);
    post_low_priority(PlayerCommandFactory::create_prepare_change_state_command(&state_manager_, start_position, &model_,
                                                                  std::move(model), &audio_params_, &video_params_,
                                                                  force_software_decode, serial));
    return serial;
}

// The copied model serves only the render type and the report and is freed on return; the command
// is given the item itself. Without a model the call returns before raise_serial(), so the play in
// progress is left alone.
int ZPlayerImpl::play_media_item_impl(ZMediaItemImpl *item) {
    // Not started, or handed over already.
    std::unique_ptr<MediaModel> item_model = item ? item->copy_media_model() : nullptr;
    if (!item_model)
        return 0;
    is_live_ = false;
    video_params_.set_video_render_type(video_render_type_of(*item_model));
    int serial = raise_serial();
    modules_.apm->on_play_item_play_start(false, item_model.get());
    set_speed(1.0f);
    post_low_priority(PlayerCommandFactory::create_media_item_check_command(item, this, &state_manager_, &model_,
                                                                    &audio_params_, &video_params_, serial, log_));
    return serial;
}

bool ZPlayerImpl::stop() {
    if (loop_stop_flag_)
        return false;
    // The stop command is given no serial. Raising the counter makes pause, resume and seek
    // commands still queued from this play stale.
    raise_serial();
    post_low_priority(PlayerCommandFactory::create_stop_change_state_command(&state_manager_, &model_));
    modules_.apm->on_stop();
    return true;
}

bool ZPlayerImpl::release() {
    if (loop_stop_flag_)
        return false;
    raise_serial();
    modules_.apm->on_release();
    // Set before wake(): a loop woken first could find the flag still false and go back to
    // waiting.
    loop_stop_flag_ = true;
    queues_.wake();
    return true;
}

bool ZPlayerImpl::pause() {
    if (loop_stop_flag_)
        return false;
    // The serial is read when the call is made, so a pause meant for play 3 is dropped if play 4
    // starts before it runs.
    post_low_priority(PlayerCommandFactory::create_pause_change_state_command(&state_manager_, current_serial()));
    return true;
}

bool ZPlayerImpl::resume() {
    if (loop_stop_flag_)
        return false;
    post_low_priority(PlayerCommandFactory::create_playing_change_state_command(&state_manager_, is_live_, current_serial()));
    return true;
}

bool ZPlayerImpl::pause_render() {
    post_low_priority(PlayerCommandFactory::create_pause_render_change_state_command(&state_manager_, current_serial()));
    return true;
}

bool ZPlayerImpl::resume_render() {
    modules_.apm->on_resume_render(settings_.start_action.load() == 1);
    post_low_priority(PlayerCommandFactory::create_playing_change_state_command(&state_manager_, is_live_, current_serial()));
    return true;
}

bool ZPlayerImpl::seek(long position) {
    modules_.apm->on_seek_start(static_cast<SeekTypeSetting>(settings_.seek_mode.load()));
    post_low_priority(PlayerCommandFactory::create_seek_change_state_command(&state_manager_, position, &settings_, current_serial()));
    return true;
}

// The test is written as !(speed > 0) so that not-a-number, for which speed > 0 is false, is
// refused along with zero and below. With 1.0 in force, a request for 1.0 differs by 0 and is
// refused, while 1.5 differs by 0.5 and goes through.
bool ZPlayerImpl::set_speed(float speed) {
    // The audio chain needs a positive speed.
    if (!(speed > 0) || std::fabs(audio_params_.speed() - speed) < FLT_EPSILON)
        return false;
    // Changes the params at once on the caller's thread, so a repeated call is compared with the
    // new speed even while the command still waits.
    audio_params_.set_speed(speed);
    ZLOG(log_, LOG_LEVEL_DEBUG, "change speed %f", speed);
    post_low_priority(PlayerCommandFactory::create_change_speed_command(&modules_, &audio_params_, this));
    return true;
}

bool ZPlayerImpl::set_volume(int volume) {
    post_low_priority(PlayerCommandFactory::create_change_volume_command(&modules_, volume));
    return true;
}

bool ZPlayerImpl::set_mute(bool mute) {
    post_low_priority(PlayerCommandFactory::create_change_mute_command(&modules_, mute));
    return true;
}

bool ZPlayerImpl::set_decoder_type(int type) {
    post_low_priority(PlayerCommandFactory::create_change_decoder_type_command(&settings_, type));
    return true;
}

bool ZPlayerImpl::set_start_action(int action) {
    post_low_priority(PlayerCommandFactory::create_change_start_action_command(&settings_, action));
    return true;
}

bool ZPlayerImpl::set_seek_mode(int mode) {
    post_low_priority(PlayerCommandFactory::create_change_seek_mode_command(&settings_, mode));
    return true;
}

bool ZPlayerImpl::set_audio_data_callback_enable(bool enable) {
    post_low_priority(PlayerCommandFactory::create_change_audio_data_callback_enable_command(&modules_, enable));
    return true;
}

bool ZPlayerImpl::synch_render_view_size(int width, int height) {
    if (width < 1 || height < 1)
        return false;
    ZLOG(log_, LOG_LEVEL_DEBUG, "synch_render_view_size w:%d h:%d", width, height);
    post_low_priority(PlayerCommandFactory::create_synch_render_size_command(&modules_, width, height));
    return true;
}

bool ZPlayerImpl::set_render_ratio(int ratio) {
    post_low_priority(PlayerCommandFactory::create_change_render_ratio_command(&modules_, ratio));
    return true;
}

bool ZPlayerImpl::set_blind_type(int type) {
    video_params_.set_blind_type(static_cast<BlindTypeSetting>(type));
    post_video_transform_params();
    return true;
}

bool ZPlayerImpl::shoot_video(bool source) {
    video_params_.shoot_video_once(source);
    post_video_transform_params();
    // The request travels in that command's copy only; later copies of the
    // record must not ask again.
    video_params_.reset_shoot_video();
    return true;
}

bool ZPlayerImpl::set_video_data_callback_enable(bool enable) {
    video_params_.set_video_data_callback_enable(enable);
    post_video_transform_params();
    return true;
}

bool ZPlayerImpl::set_video_data_callback_type(int type) {
    video_params_.set_video_data_callback_type(static_cast<VideoDataCallbackType>(type));
    post_video_transform_params();
    return true;
}

void ZPlayerImpl::post_video_transform_params() {
    // The command carries the whole record, not just the changed field, so a blind type set
    // earlier travels along with a new callback type.
    post_low_priority(PlayerCommandFactory::create_change_video_transform_param_command(&modules_, video_params_));
}

bool ZPlayerImpl::set_subtitle(const std::string &name) {
    post_low_priority(PlayerCommandFactory::create_change_subtitle_command(&modules_, name));
    return true;
}

bool ZPlayerImpl::set_subtitle_enable(bool enable) {
    post_low_priority(PlayerCommandFactory::create_change_subtitle_enable_command(&modules_, enable));
    return true;
}

bool ZPlayerImpl::set_sei_enable(bool enable) {
    // No command is needed: the flag is atomic, and other threads see the new value without
    // waiting for the loop.
    sei_enabled_ = enable;
    return true;
}

bool ZPlayerImpl::sync_network_type(NetworkType type) {
    modules_.apm->sync_network_type(type);
    return true;
}

bool ZPlayerImpl::set_log_level(int level) {
    if (base_log_)
        base_log_->set_log_level(static_cast<BaseLog::ZPlayer2LogLevel>(level));
    return true;
}

bool ZPlayerImpl::log(int level, const std::string &message) {
    // The message is passed as an argument of "%s", so percent signs in it are printed and not
    // taken as a format.
    if (base_log_)
        base_log_->log_line(static_cast<BaseLog::ZPlayer2LogLevel>(level), static_cast<int>(pthread_self()), __FILE__,
                            __LINE__, "%s", message.c_str());
    return true;
}

int ZPlayerImpl::raise_serial() {
    // The result of this increment is kept instead of reading the counter again, so two threads
    // raising it at once get different numbers.
    int serial = ++serial_;
    interrupter_.post_interrupt_current_command(serial);
    return serial;
}

PlayerStateContext ZPlayerImpl::state_context() {
    return PlayerStateContext{&modules_, &settings_, &state_manager_, this, this, log_, &generations_, &ends_};
}

std::unique_ptr<BaseState> ZPlayerImpl::create_first_frame_pause_state() {
    return std::make_unique<FirstFramePauseState>(state_context());
}
std::unique_ptr<BaseState> ZPlayerImpl::create_playing_state() {
    return std::make_unique<PlayingState>(state_context());
}
std::unique_ptr<BaseState> ZPlayerImpl::create_stop_state() { return std::make_unique<StopState>(state_context()); }
std::unique_ptr<BaseState> ZPlayerImpl::create_end_state() { return std::make_unique<EndState>(); }
std::unique_ptr<BaseState> ZPlayerImpl::create_pause_render_state() {
    return std::make_unique<PauseRenderState>(state_context());
}
std::unique_ptr<BaseState> ZPlayerImpl::create_pause_state() { return std::make_unique<PauseState>(state_context()); }
std::unique_ptr<BaseState> ZPlayerImpl::create_seeking_state() {
    return std::make_unique<SeekingState>(state_context());
}
std::unique_ptr<BaseState> ZPlayerImpl::create_complete_state() {
    return std::make_unique<CompleteState>(state_context());
}
std::unique_ptr<BaseState> ZPlayerImpl::create_error_state() { return std::make_unique<ErrorState>(state_context()); }

// Calls virtual creators, four of them pure in this class, so it must not run before the derived
// constructor has finished. One object is built per state value, not per entry, so a state has to
// renew on entry whatever belongs to a single visit.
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
    // Recorded before the first command, so on_loop_thread() already answers correctly for
    // notifications raised while a command executes.
    loop_thread_id_ = std::this_thread::get_id();
    while (std::unique_ptr<IPlayerCommand> command = queues_.next(loop_stop_flag_))
        run_command(std::move(command));
    finish_loop();
}

void ZPlayerImpl::run_command(std::unique_ptr<IPlayerCommand> command) {
    PlayerStateEnum state = state_manager_.get_current_state();
    // Comes before the serial check, while raise_serial() increments before it interrupts. If the
    // check below still reads the old serial, the interrupt is therefore posted after this call
    // and can reach the command; otherwise the check drops it. In the reverse order a raise could
    // slip in between unnoticed.
    interrupter_.on_command_before_execute(command.get());
    // With the counter at 4, a command with serial 3 is dropped, one with 4 goes on to the state
    // check, and one with 0 is not tied to a play and is never stale. Dropped commands are only
    // logged; the application is not told.
    if (command->serial != 0 && command->serial < serial_.load()) {
        ZLOG(log_, LOG_LEVEL_DEBUG, "serial_not_match_command=%s", command->name.c_str());
    } else if (command->is_allow_state(state)) {
        ZLOG(log_, LOG_LEVEL_DEBUG, "execute_command=%s", command->name.c_str());
        command->execute();
    } else {
        ZLOG(log_, LOG_LEVEL_DEBUG, "not_allow_command=%s", command->name.c_str());
        // A refusal by state is reported to the application, with the command's name and the
        // state's number as the two values. It concerns no particular stream, so the global key is
        // used.
        const JointIndex &key = NotifyKeys::global();
        on_notify(key.get_user_type(), key.get_url_type(), key.get_quality(), key.get_stream_id(),
                  key.get_stream_index(), key.get_media_type(), NOTIFY_COMMAND_NOT_ALLOWED, 2,
                  NotifyArgs(command->name.c_str(), static_cast<int>(state)));
    }
    // Out of the interrupter's reach before it is freed.
    interrupter_.on_command_after_execute(command.get());
}

void ZPlayerImpl::finish_loop() {
    // Whatever is still queued is discarded without being executed, so no play or seek can start
    // between the stop flag and RELEASE.
    queues_.clear();
    // Run whatever the state, unfiltered and beyond the interrupter's reach.
    PlayerReleaseChangeStateCommand(&state_manager_, &model_).execute();
    // END comes last, once RELEASE has freed the modules, and the loop thread finishes after it.
    EndChangeStateCommand(&state_manager_).execute();
}

}  // namespace ZMedia
