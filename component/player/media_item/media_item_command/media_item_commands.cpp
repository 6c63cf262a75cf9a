/*
 * Decides from which states a media item may change to another and implements the commands that
 * make the change. Plain changes share one template that takes its name and its allowed states
 * from a Rule per target, while prepare and error have classes of their own because they pass
 * values to the state. is_allow_state holds the check and execute doesn't repeat it, so a caller
 * has to ask first. Prepare can also be interrupted from another thread while it runs.
 */
#include "component/player/media_item/media_item_command/media_item_commands.h"

#include "common/model/media_model.h"

namespace ZMedia {

namespace {

using E = MediaItemStateEnum;

// Declared without a body, so instantiating the command for a target that has no rule fails to
// compile.
template <E TARGET>
struct Rule;

// A paused item resumes through the loading command too.
template <>
struct Rule<E::ITEM_LOADING> {
    static constexpr const char *name = "MediaItemLoadingChangeStateCommand";
    // Refuses nothing, so it is the loading state's own test for a missing composite that covers
    // an item whose input is gone.
    static bool allows(E) { return true; }
};
template <>
struct Rule<E::ITEM_PAUSE> {
    static constexpr const char *name = "MediaItemPauseChangeStateCommand";
    // A pause during ITEM_PREPARE is refused, not remembered for later.
    static bool allows(E state) { return state == E::ITEM_LOADING; }
};
template <>
struct Rule<E::ITEM_STOP> {
    static constexpr const char *name = "MediaItemStopChangeStateCommand";
    // Refused during and after the handover to the player, because entering ITEM_STOP closes the
    // input.
    static bool allows(E state) { return state != E::ITEM_PREPARE_USE && state != E::ITEM_USED; }
};
template <>
struct Rule<E::ITEM_PREPARE_USE> {
    static constexpr const char *name = "MediaItemPrepareUseChangeStateCommand";
    // Both states lie behind a successful prepare, which ends by posting the loading command.
    static bool allows(E state) { return state == E::ITEM_LOADING || state == E::ITEM_PAUSE; }
};
template <>
struct Rule<E::ITEM_USED> {
    static constexpr const char *name = "MediaItemUsedChangeStateCommand";
    static bool allows(E state) { return state == E::ITEM_PREPARE_USE; }
};
template <>
struct Rule<E::ITEM_DISCARD> {
    static constexpr const char *name = "MediaItemDiscardChangeStateCommand";
    // Unlike stop, this is accepted in ITEM_PREPARE_USE. A handover given up there can go to
    // ITEM_DISCARD, and from that state stop is allowed again and frees the input.
    static bool allows(E state) { return state != E::ITEM_USED; }
};

}  // namespace

template <E TARGET>
MediaItemChangeStateCommand<TARGET>::MediaItemChangeStateCommand(MediaItemStateManager *state_manager)
    : IMediaItemCommand(Rule<TARGET>::name), state_manager_(state_manager) {}

template <E TARGET>
bool MediaItemChangeStateCommand<TARGET>::is_allow_state(E state) {
    return Rule<TARGET>::allows(state);
}

// The header declares the constructor and is_allow_state without bodies, so each target must be
// instantiated here. A new target needs both a Rule and a line in this list, or its users fail to
// link.
template class MediaItemChangeStateCommand<E::ITEM_LOADING>;
template class MediaItemChangeStateCommand<E::ITEM_PAUSE>;
template class MediaItemChangeStateCommand<E::ITEM_STOP>;
template class MediaItemChangeStateCommand<E::ITEM_PREPARE_USE>;
template class MediaItemChangeStateCommand<E::ITEM_USED>;
template class MediaItemChangeStateCommand<E::ITEM_DISCARD>;

MediaItemPrepareChangeStateCommand::MediaItemPrepareChangeStateCommand(int64_t start_position, MediaModel *model,
                                                                       MediaItemStateManager *state_manager)
    : IMediaItemCommand("MediaItemPrepareChangeStateCommand"), start_position_(start_position), model_(model),
      state_manager_(state_manager) {}

void MediaItemPrepareChangeStateCommand::execute() {
    // Registered before the change so that entering the state is reported, and removed afterwards
    // because the manager would otherwise keep a pointer to a destroyed command.
    state_manager_->add_state_changed_listener(this);
    // The 2 is the number of values that follow. The prepare state reads the position at index 0
    // and the model at index 1, so order and types must match there.
    state_manager_->update_play_state(E::ITEM_PREPARE, 2, start_position_, model_);
    state_manager_->remove_state_changed_listener(this);
}

// Runs within execute(). If interrupt() came first, it found entered_ false and just left its
// request; this call then delivers it, and the open gives up.
void MediaItemPrepareChangeStateCommand::on_state_changed(E state) {
    std::lock_guard<std::mutex> lock(mutex_);
    entered_ = true;
    if (state == E::ITEM_PREPARE && interrupt_requested_)
        interrupt_prepare_if_entered();
}

bool MediaItemPrepareChangeStateCommand::interrupt() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored before entered_ is tested, under the same lock as on_state_changed, so whichever of
    // the two comes second delivers the interrupt and none is lost.
    interrupt_requested_ = true;
    if (entered_)
        interrupt_prepare_if_entered();
    return true;
}

void MediaItemPrepareChangeStateCommand::interrupt_prepare_if_entered() {
    // entered_ stays true once set, so a late interrupt could otherwise reach whatever state
    // followed ITEM_PREPARE.
    if (state_manager_->get_current_state() != E::ITEM_PREPARE)
        return;
    // Takes the state's mutex while mutex_ is held. The state must not call back into this command
    // under its own lock, or the two could deadlock.
    if (BaseState *prepare = state_manager_->get_current_state_object())
        prepare->interrupt();
}

MediaItemErrorChangeStateCommand::MediaItemErrorChangeStateCommand(MediaItemStateManager *state_manager,
                                                                   NotifyType code)
    : IMediaItemCommand("MediaItemErrorChangeStateCommand"), state_manager_(state_manager), code_(code) {}

bool MediaItemErrorChangeStateCommand::is_allow_state(E state) {
    // An error that arrives after the stop or during the handover is refused, so it can't pull the
    // item out of those states.
    return state != E::ITEM_STOP && state != E::ITEM_PREPARE_USE && state != E::ITEM_USED;
}

std::unique_ptr<IMediaItemCommand> MediaItemCommandFactory::create_prepare_change_state_command(
    MediaModel *model, long start_position, MediaItemStateManager *manager) {
    return std::make_unique<MediaItemPrepareChangeStateCommand>(start_position, model, manager);
}
// Enters ITEM_STOP, which frees the input; create_stop_command instead sets the flag that ends the
// loop.
std::unique_ptr<IMediaItemCommand> MediaItemCommandFactory::create_stop_change_state_command(
    MediaItemStateManager *manager) {
    return std::make_unique<MediaItemStopChangeStateCommand>(manager);
}
std::unique_ptr<IMediaItemCommand> MediaItemCommandFactory::create_pause_change_state_command(
    MediaItemStateManager *manager) {
    return std::make_unique<MediaItemPauseChangeStateCommand>(manager);
}
std::unique_ptr<IMediaItemCommand> MediaItemCommandFactory::create_loading_change_state_command(
    MediaItemStateManager *manager) {
    return std::make_unique<MediaItemLoadingChangeStateCommand>(manager);
}
std::unique_ptr<IMediaItemCommand> MediaItemCommandFactory::create_error_change_state_command(
    MediaItemStateManager *manager, NotifyType code) {
    return std::make_unique<MediaItemErrorChangeStateCommand>(manager, code);
}
std::unique_ptr<IMediaItemCommand> MediaItemCommandFactory::create_used_change_state_command(
    MediaItemStateManager *manager) {
    return std::make_unique<MediaItemUsedChangeStateCommand>(manager);
}
std::unique_ptr<IMediaItemCommand> MediaItemCommandFactory::create_prapare_use_change_state_command(
    MediaItemStateManager *manager) {
    return std::make_unique<MediaItemPrepareUseChangeStateCommand>(manager);
}
std::unique_ptr<IMediaItemCommand> MediaItemCommandFactory::create_discard_change_state_command(
    MediaItemStateManager *manager) {
    return std::make_unique<MediaItemDiscardChangeStateCommand>(manager);
}
std::unique_ptr<IMediaItemCommand> MediaItemCommandFactory::create_stop_command(std::atomic<bool> *stop_flag) {
    return std::make_unique<MediaItemStopCommand>(stop_flag);
}

}  // namespace ZMedia
