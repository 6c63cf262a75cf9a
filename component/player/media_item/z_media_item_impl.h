#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/fsm/state_manager.h"
#include "common/log/base_log.h"
#include "common/log/logable.h"
#include "common/notify/i_notify_listener.h"
#include "component/detector/buffering_setting.h"
#include "component/player/command_interrupter.h"
#include "component/player/command_queues.h"
#include "component/player/media_item/i_media_item_notify_dispatcher.h"
#include "component/player/media_item/media_item_command/i_media_item_command.h"
#include "component/player/media_item/media_item_state/media_item_state_context.h"
#include "component/player/media_item/z_media_item_modules.h"
#include "component/player/z_player_settings.h"

namespace ZMedia {

// Every request interrupts the command in execution: an item has no serial.
class MediaItemCommandInterrupter : public CommandInterrupter<IMediaItemCommand> {
public:
    MediaItemCommandInterrupter()
        : CommandInterrupter<IMediaItemCommand>([](const IMediaItemCommand &, int) { return true; }) {}
    void post_interrupt_current_command() { CommandInterrupter::post_interrupt_current_command(0); }
};

// A media item: opens a model ahead of a play and pre-buffers its packets on
// a command loop of its own, without decoding, until a player takes its
// input over. The platform item derives from it and reports to JS.
//
// The loop calls back into the derived class, so a derived destructor calls
// stop() and uninit() at the latest.
class ZMediaItemImpl : public StateChangedListener<MediaItemStateEnum>,
                       public INotifyListener,
                       public IMediaItemNotifyDispatcher,
                       public IMediaItemCommandHandler,
                       public Logable {
public:
    // Takes the logger over.
    explicit ZMediaItemImpl(std::unique_ptr<BaseLog> log, std::string local_dir = "");
    ZMediaItemImpl(const ZMediaItemImpl &) = delete;
    ZMediaItemImpl &operator=(const ZMediaItemImpl &) = delete;
    ~ZMediaItemImpl() override;

    // Only the first call acts; false for every later one.
    bool start(std::unique_ptr<MediaModel> model, long start_position);
    // Always true; also before start (the open of a later start is then cut short).
    bool stop();
    // False, posting nothing, unless the item is running.
    bool pause();
    bool resume();
    bool prepare_use();
    bool used();
    bool discard();
    // Waits for the loop and the interrupter; after stop(). Safe again.
    bool uninit();

    void post_low_priority(std::unique_ptr<IMediaItemCommand> command) override;
    void post_high_priority(std::unique_ptr<IMediaItemCommand> command) override;
    void post_interrupt_current_command() { interrupter_.post_interrupt_current_command(); }

    MediaItemStateEnum get_current_state() const { return state_manager_.get_current_state(); }
    long get_start_pos() const { return start_position_.load(); }
    BaseLog *get_base_log() { return base_log_.get(); }
    bool is_stopped() const { return stop_flag_.load(); }
    bool has_media_model();
    // A deep copy of the model while the item holds it, else null.
    std::unique_ptr<MediaModel> copy_media_model();

    // One listener each; a new one replaces the last, null empties the slot.
    // Emptying waits for a call to the listener in flight.
    void set_state_listener(StateChangedListener<MediaItemStateEnum> *listener);
    void set_event_loop_command_not_allow_listener(IMediaItemEventLoopCommandNotAllowListener *listener);

    // On the item's loop, from the state listener hearing ITEM_PREPARE_USE:
    // the input, detector, model and start position leave the item.
    MediaItemHandOver take_over();

    bool set_log_level(int level);
    bool log(int level, const std::string &message);

    void on_state_changed(MediaItemStateEnum state) override;
    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id, int stream_index,
                   AVMediaType media_type, NotifyType code, int argc, const NotifyArgs &args) override;

protected:
    virtual std::unique_ptr<BaseState> create_prepare_state();
    virtual std::unique_ptr<BaseState> create_loading_state();
    virtual std::unique_ptr<BaseState> create_pause_state();
    virtual std::unique_ptr<BaseState> create_stop_state();
    virtual std::unique_ptr<BaseState> create_used_state();
    virtual std::unique_ptr<BaseState> create_prepare_use_state();
    virtual std::unique_ptr<BaseState> create_error_state();
    virtual std::unique_ptr<BaseState> create_discard_state();

    MediaItemStateContext state_context();
    // On the loop thread, once the loop has ended: nothing more is reported.
    virtual void on_event_loop_end() {}

private:
    void event_loop();
    bool post_when_running(std::unique_ptr<IMediaItemCommand> command);

    // First member: everything below may log while it is destroyed.
    const std::unique_ptr<BaseLog> base_log_;
    const std::string local_dir_;

    // True until start, and again once the stop command ran.
    std::atomic<bool> stop_flag_{true};
    // Set by stop(); an open in progress or to come gives up.
    std::atomic<bool> stop_requested_{false};
    std::atomic<bool> started_{false};
    std::atomic<long> start_position_{0};

    // Guarded by mutex_: the model and modules leave at a hand-over.
    std::mutex mutex_;
    std::unique_ptr<MediaModel> model_;
    ZMediaItemModules modules_;

    InputStreamCompositeSetting input_setting_;
    BufferingSetting buffering_;
    MediaItemStateManager state_manager_;

    // Guarded by listener_mutex_, held while a listener runs.
    std::mutex listener_mutex_;
    StateChangedListener<MediaItemStateEnum> *state_listener_ = nullptr;
    IMediaItemEventLoopCommandNotAllowListener *refusal_listener_ = nullptr;

    CommandQueues<IMediaItemCommand> queues_;
    MediaItemCommandInterrupter interrupter_;
    std::thread loop_task_;
};

}  // namespace ZMedia
