/*
 * Declares the commands that a media item's loop runs and the factory that makes them. Most
 * commands call update_play_state on the shared state manager, which enters the target state and
 * hands it any values; the stop command sets a flag instead. Commands hold raw pointers to the
 * manager, the model and the flag, so these must outlive any command still waiting in the loop.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "common/fsm/state_manager.h"
#include "common/notify/notify_type.h"
#include "component/player/media_item/media_item_command/i_media_item_command.h"
#include "component/player/media_item/media_item_state/media_item_state_context.h"

namespace ZMedia {

// A forward declaration is enough, since the model is just passed on as a pointer.
class MediaModel;

// A change of the item's state to TARGET, with no values.
template <MediaItemStateEnum TARGET>
class MediaItemChangeStateCommand : public IMediaItemCommand {
public:
    explicit MediaItemChangeStateCommand(MediaItemStateManager *state_manager);
    // The 0 is the count of values; the states reached this way ignore their arguments.
    void execute() override { state_manager_->update_play_state(TARGET, 0); }
    bool is_allow_state(MediaItemStateEnum state) override;

private:
    MediaItemStateManager *const state_manager_;
};

using MediaItemLoadingChangeStateCommand = MediaItemChangeStateCommand<MediaItemStateEnum::ITEM_LOADING>;
using MediaItemPauseChangeStateCommand = MediaItemChangeStateCommand<MediaItemStateEnum::ITEM_PAUSE>;
using MediaItemStopChangeStateCommand = MediaItemChangeStateCommand<MediaItemStateEnum::ITEM_STOP>;
using MediaItemPrepareUseChangeStateCommand = MediaItemChangeStateCommand<MediaItemStateEnum::ITEM_PREPARE_USE>;
using MediaItemUsedChangeStateCommand = MediaItemChangeStateCommand<MediaItemStateEnum::ITEM_USED>;
using MediaItemDiscardChangeStateCommand = MediaItemChangeStateCommand<MediaItemStateEnum::ITEM_DISCARD>;

// Enters ITEM_PREPARE, which opens the model; an interrupt that comes before
// the state was entered still reaches it before its open begins.
class MediaItemPrepareChangeStateCommand : public IMediaItemCommand,
                                           public StateChangedListener<MediaItemStateEnum> {
public:
    MediaItemPrepareChangeStateCommand(int64_t start_position, MediaModel *model, MediaItemStateManager *state_manager);
    void execute() override;
    // No command here leads back to ITEM_NONE, so once one of them has changed the state, a
    // further prepare is refused.
    bool is_allow_state(MediaItemStateEnum state) override { return state == MediaItemStateEnum::ITEM_NONE; }
    // Called from another thread than execute(); it returns true even if the state hasn't been
    // entered yet, since the request is kept.
    bool interrupt() override;
    void on_state_changed(MediaItemStateEnum state) override;

private:
    // Under mutex_.
    void interrupt_prepare_if_entered();

    const int64_t start_position_;
    // Not owned; the prepare state uses it during the open and again to choose the buffering
    // strategy.
    MediaModel *const model_;
    MediaItemStateManager *const state_manager_;
    // Guarded by mutex_.
    std::mutex mutex_;
    // Set at the first state change reported during execute() and not reset, so a command object
    // serves for one run.
    bool entered_ = false;
    // Keeps an interrupt that arrived before the state was entered, until on_state_changed can
    // deliver it.
    bool interrupt_requested_ = false;
};

// Enters ITEM_ERROR with the code to report. It isn't an instance of the template above because
// that one passes no values.
class MediaItemErrorChangeStateCommand : public IMediaItemCommand {
public:
    MediaItemErrorChangeStateCommand(MediaItemStateManager *state_manager, NotifyType code);
    // The single value must stay at index 0, where the error state reads it as an int and casts it
    // back to NotifyType.
    void execute() override { state_manager_->update_play_state(MediaItemStateEnum::ITEM_ERROR, 1, code_); }
    bool is_allow_state(MediaItemStateEnum state) override;

private:
    MediaItemStateManager *const state_manager_;
    const NotifyType code_;
};

// Ends the item's loop.
class MediaItemStopCommand : public IMediaItemCommand {
public:
    explicit MediaItemStopCommand(std::atomic<bool> *stop_flag)
        : IMediaItemCommand("MediaItemStopCommand"), stop_flag_(stop_flag) {}
    // Just sets the flag and returns: it changes no state and frees nothing. The flag is atomic,
    // so other threads may read it without a lock.
    void execute() override { *stop_flag_ = true; }
    bool is_allow_state(MediaItemStateEnum state) override { return state != MediaItemStateEnum::ITEM_STOP; }

private:
    std::atomic<bool> *const stop_flag_;
};

// Creates every command of the item.
struct MediaItemCommandFactory {
    // The caller receives sole ownership of the command, ready to be moved into a post call. Note
    // that the model comes first here, while the command's constructor takes the position first.
    static std::unique_ptr<IMediaItemCommand> create_prepare_change_state_command(MediaModel *model,
                                                                                  long start_position,
                                                                                  MediaItemStateManager *manager);
    static std::unique_ptr<IMediaItemCommand> create_stop_change_state_command(MediaItemStateManager *manager);
    static std::unique_ptr<IMediaItemCommand> create_pause_change_state_command(MediaItemStateManager *manager);
    static std::unique_ptr<IMediaItemCommand> create_loading_change_state_command(MediaItemStateManager *manager);
    // The code is the value that the error state later reports to the item's listener.
    static std::unique_ptr<IMediaItemCommand> create_error_change_state_command(MediaItemStateManager *manager,
                                                                                NotifyType code);
    static std::unique_ptr<IMediaItemCommand> create_used_change_state_command(MediaItemStateManager *manager);
    static std::unique_ptr<IMediaItemCommand> create_prapare_use_change_state_command(MediaItemStateManager *manager);
    static std::unique_ptr<IMediaItemCommand> create_discard_change_state_command(MediaItemStateManager *manager);
    // Takes the flag and no state manager, because ending the loop isn't a state change.
    static std::unique_ptr<IMediaItemCommand> create_stop_command(std::atomic<bool> *stop_flag);
};

}  // namespace ZMedia
