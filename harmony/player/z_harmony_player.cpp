/*
 * Connects the player core to the application: calls become posted commands or flag changes, and
 * state changes go out through the sink. Going to the background sets a flag, turns the GL
 * environments off at once and posts a command. The render pause that command may ask for shows up
 * later in on_state_changed, which marks it as the background's, and the foreground command reads
 * that mark to decide whether to play again. The create_ methods hand the platform modules to the
 * states.
 */
#include "harmony/player/z_harmony_player.h"

#include "common/model/media_model.h"
#include "harmony/module/utils/log/harmony_log.h"
#include "harmony/player/player_surface.h"
#include "harmony/player_command/harmony_background_commands.h"
#include "harmony/player_state/harmony_player_states.h"

namespace ZMedia {

// The base is built before the members, so log_ can already be passed on when the payload budget
// is created.
ZHarmonyPlayer::ZHarmonyPlayer(std::unique_ptr<IReportSink> sink, std::string local_dir,
                               int log_level, PlayerIdentity identity, size_t payload_limit)
    : ZPlayerImpl(std::make_unique<HarmonyLog>(local_dir,
                                               static_cast<BaseLog::ZPlayer2LogLevel>(log_level),
                                               true),
                  local_dir, std::move(identity)),
      sink_(std::move(sink)), payload_budget_(PayloadBudget::create(payload_limit, log_)) {}

// The members are destroyed before the base, so the loop has to end here, while sink_, background_
// and platform_ still exist. After an explicit uninit this runs it a second time.
ZHarmonyPlayer::~ZHarmonyPlayer() { uninit(); }

bool ZHarmonyPlayer::uninit() {
    ZPlayerImpl::uninit();
    sink_->release();
    return true;
}

void ZHarmonyPlayer::on_state_changed(PlayerStateEnum state) {
    ZPlayerImpl::on_state_changed(state);
    if (background_.background_pause_pending) {
        // PLAYING settles the pause only after PAUSED_RENDER has marked it. With a pause pending,
        // the run PLAYING, PAUSED_RENDER, PLAYING changes nothing at first, then sets
        // paused_by_background, then clears both flags.
        if (state == PlayerStateEnum::PLAYING && background_.paused_by_background) {
            background_.paused_by_background = false;
            background_.background_pause_pending = false;
        } else if (state == PlayerStateEnum::PAUSED_RENDER) {
            background_.paused_by_background = true;
        }
    }
    // JS knows a held first frame as a render pause, and no plain pause.
    if (state == PlayerStateEnum::PAUSED)
        return;
    if (state == PlayerStateEnum::FIRST_FRAME_PAUSE)
        state = PlayerStateEnum::PAUSED_RENDER;
    sink_->on_state_changed(static_cast<int>(state));
}

bool ZHarmonyPlayer::play_media_model(std::unique_ptr<MediaModel> model, long start_position,
                                      bool force_software_decode) {
    return play_media_model_impl(std::move(model), start_position, force_software_decode) != 0;
}

bool ZHarmonyPlayer::set_surface_id(uint64_t surface_id) {
    post_surface(surface_id, &platform_, this, log_);
    return true;
}

void ZHarmonyPlayer::set_background_play_enable(bool enable) {
    background_.background_play_enable = enable;
}

void ZHarmonyPlayer::enter_background() {
    background_.in_background = true;
    // This takes effect on the calling thread without waiting for the queue; turning them on again
    // is left to the foreground command.
    platform_.environments.set_enable(false);
    post_high_priority(std::make_unique<HarmonyEnterBackgroundCommand>(
        log_, &background_, &state_manager_, serial_counter(), this));
}

void ZHarmonyPlayer::enter_foreground() {
    background_.in_background = false;
    post_low_priority(std::make_unique<HarmonyEnterForegroundCommand>(
        &platform_, log_, &background_, &state_manager_, serial_counter(), this, is_live_input()));
}

std::unique_ptr<BaseState> ZHarmonyPlayer::create_init_state() {
    return HarmonyPlayerStates::create_init_state(state_context(), &platform_, local_dir_);
}

std::unique_ptr<BaseState> ZHarmonyPlayer::create_prepare_state() {
    return HarmonyPlayerStates::create_prepare_state(state_context(), &platform_);
}

std::unique_ptr<BaseState> ZHarmonyPlayer::create_release_state() {
    return HarmonyPlayerStates::create_release_state(state_context(), &platform_);
}

std::unique_ptr<BaseState> ZHarmonyPlayer::create_media_item_prepare_state() {
    return HarmonyPlayerStates::create_media_item_prepare_state(state_context(), &platform_);
}

void ZHarmonyPlayer::post(NotifyVector &vector) {
    sink_->on_notify(std::make_unique<NotifyVector>(std::move(vector)));
}

}  // namespace ZMedia
