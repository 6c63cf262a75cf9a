#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "common/fsm/state_changed_listener.h"
#include "component/player/media_item/i_media_item_notify_dispatcher.h"
#include "component/player/media_item/z_media_item_modules.h"
#include "component/player/player_command/i_player_command_handler.h"
#include "component/player/player_command/player_command.h"
#include "common/fsm/state_manager.h"

namespace ZMedia {

class AudioTransformParams;
class BaseLog;
class VideoTransformParams;
class ZMediaItemImpl;

// The hand-over of a media item: asks the item to enter ITEM_PREPARE_USE and
// waits, for a bounded time, until it accepts (taking its input, detector,
// model and start position then) or refuses. Accepted, the media-item prepare
// follows; refused, a plain prepare of a copy of the item's model.
class PlayerCheckMediaItemCommand : public PlayerCommand,
                                    public IMediaItemEventLoopCommandNotAllowListener,
                                    public StateChangedListener<MediaItemStateEnum> {
public:
    // How long the item may take to answer; running out counts as refusal.
    static constexpr int HAND_OVER_BOUND_MS = 2000;

    PlayerCheckMediaItemCommand(ZMediaItemImpl *item, IPlayerCommandHandler *handler,
                                StateManager<PlayerStateEnum> *state_manager, std::unique_ptr<MediaModel> *model_slot,
                                AudioTransformParams *audio_params, VideoTransformParams *video_params, int serial,
                                BaseLog *log);
    // A command that never ran stops the item, which waits for no player then.
    ~PlayerCheckMediaItemCommand() override;

    void execute() override;
    // A newer play, stop or release ends the wait as a refusal.
    bool interrupt() override;

    // From the item's loop.
    void on_state_changed(MediaItemStateEnum state) override;
    void on_command_not_allow(const char *command_name, MediaItemStateEnum state) override;

private:
    bool wait_for_answer();
    std::unique_ptr<IPlayerCommand> create_follow_up(bool accepted);

    ZMediaItemImpl *item_;
    IPlayerCommandHandler *const handler_;
    StateManager<PlayerStateEnum> *const state_manager_;
    std::unique_ptr<MediaModel> *const model_slot_;
    AudioTransformParams *const audio_params_;
    VideoTransformParams *const video_params_;
    BaseLog *const log_;

    // Guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    bool accepted_ = false;
    MediaItemHandOver hand_over_;
};

// Puts the item's model into the player's slot and enters MEDIA_ITEM_PREPARE
// with the rest of the hand-over. Dropped unrun, it discards the item and
// frees what it holds.
class PlayerMediaItemPrepareChangeStateCommand : public PlayerCommand {
public:
    PlayerMediaItemPrepareChangeStateCommand(StateManager<PlayerStateEnum> *state_manager,
                                             std::unique_ptr<MediaModel> *model_slot, ZMediaItemImpl *item,
                                             MediaItemHandOver hand_over, AudioTransformParams *audio_params,
                                             VideoTransformParams *video_params, int serial);
    ~PlayerMediaItemPrepareChangeStateCommand() override;

    void execute() override;

private:
    StateManager<PlayerStateEnum> *const state_manager_;
    std::unique_ptr<MediaModel> *const model_slot_;
    ZMediaItemImpl *item_;
    MediaItemHandOver hand_over_;
    AudioTransformParams *const audio_params_;
    VideoTransformParams *const video_params_;
};

}  // namespace ZMedia
