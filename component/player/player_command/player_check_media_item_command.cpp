#include "component/player/player_command/player_check_media_item_command.h"

#include <chrono>

#include "common/log/base_log.h"
#include "common/transform/audio_transform_params.h"
#include "common/transform/video_transform_params.h"
#include "component/player/media_item/z_media_item_impl.h"
#include "component/player/player_command/prepare_change_state_command.h"

namespace ZMedia {

PlayerCheckMediaItemCommand::PlayerCheckMediaItemCommand(ZMediaItemImpl *item, IPlayerCommandHandler *handler,
                                                         StateManager<PlayerStateEnum> *state_manager,
                                                         std::unique_ptr<MediaModel> *model_slot,
                                                         AudioTransformParams *audio_params,
                                                         VideoTransformParams *video_params, int serial,
                                                         BaseLog *log)
    : PlayerCommand(PlayerCommandKind::CHECK_MEDIA_ITEM, serial), item_(item), handler_(handler),
      state_manager_(state_manager), model_slot_(model_slot), audio_params_(audio_params),
      video_params_(video_params), log_(log) {}

PlayerCheckMediaItemCommand::~PlayerCheckMediaItemCommand() {
    if (item_)
        item_->stop();
}

void PlayerCheckMediaItemCommand::execute() {
    item_->set_event_loop_command_not_allow_listener(this);
    item_->set_state_listener(this);
    bool accepted = wait_for_answer();
    // Waits for a call in flight: nothing reaches this command afterwards.
    item_->set_state_listener(nullptr);
    item_->set_event_loop_command_not_allow_listener(nullptr);
    std::unique_ptr<IPlayerCommand> follow_up = create_follow_up(accepted);
    item_ = nullptr;
    if (follow_up)
        handler_->post_high_priority(std::move(follow_up));
}

bool PlayerCheckMediaItemCommand::wait_for_answer() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An item interrupts what it runs, then takes the prepare-use command.
    if (done_ || !item_->prepare_use())
        return false;
    if (!cv_.wait_for(lock, std::chrono::milliseconds(HAND_OVER_BOUND_MS), [this] { return done_; })) {
        ZLOG(log_, LOG_LEVEL_WARNING, "media item did not answer the hand-over in time");
        return false;
    }
    return accepted_;
}

std::unique_ptr<IPlayerCommand> PlayerCheckMediaItemCommand::create_follow_up(bool accepted) {
    std::unique_ptr<MediaModel> copy;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (accepted && hand_over_.complete())
            return std::make_unique<PlayerMediaItemPrepareChangeStateCommand>(
                state_manager_, model_slot_, item_, std::move(hand_over_), audio_params_, video_params_, serial);
        // A part given over without the rest is as good as a refusal.
        copy = std::move(hand_over_.model);
    }
    if (!copy)
        copy = item_->copy_media_model();
    if (!item_->is_stopped())
        item_->discard();
    if (!copy)
        return nullptr;
    return std::make_unique<PrepareChangeStateCommand>(state_manager_, item_->get_start_pos(), model_slot_,
                                                       std::move(copy), audio_params_, video_params_, false, serial);
}

bool PlayerCheckMediaItemCommand::interrupt() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (done_)
            return false;
        done_ = true;
        accepted_ = false;
    }
    cv_.notify_all();
    return true;
}

void PlayerCheckMediaItemCommand::on_state_changed(MediaItemStateEnum state) {
    if (state != MediaItemStateEnum::ITEM_PREPARE_USE)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (done_)
            return;
        hand_over_ = item_->take_over();
        accepted_ = true;
        done_ = true;
    }
    cv_.notify_all();
}

void PlayerCheckMediaItemCommand::on_command_not_allow(const char *command_name, MediaItemStateEnum) {
    if (std::string(command_name) != "MediaItemPrepareUseChangeStateCommand")
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (done_)
            return;
        accepted_ = false;
        done_ = true;
    }
    cv_.notify_all();
}

PlayerMediaItemPrepareChangeStateCommand::PlayerMediaItemPrepareChangeStateCommand(
    StateManager<PlayerStateEnum> *state_manager, std::unique_ptr<MediaModel> *model_slot, ZMediaItemImpl *item,
    MediaItemHandOver hand_over, AudioTransformParams *audio_params, VideoTransformParams *video_params, int serial)
    : PlayerCommand(PlayerCommandKind::MEDIA_ITEM_PREPARE_CHANGE_STATE, serial), state_manager_(state_manager),
      model_slot_(model_slot), item_(item), hand_over_(std::move(hand_over)), audio_params_(audio_params),
      video_params_(video_params) {}

PlayerMediaItemPrepareChangeStateCommand::~PlayerMediaItemPrepareChangeStateCommand() {
    if (item_ && !item_->is_stopped())
        item_->discard();
}

void PlayerMediaItemPrepareChangeStateCommand::execute() {
    std::unique_ptr<MediaModel> old = std::move(*model_slot_);
    *model_slot_ = std::move(hand_over_.model);
    state_manager_->update_play_state(PlayerStateEnum::MEDIA_ITEM_PREPARE, 6, item_, audio_params_, video_params_,
                                      model_slot_->get(), &hand_over_, serial);
    item_ = nullptr;
}

}  // namespace ZMedia
