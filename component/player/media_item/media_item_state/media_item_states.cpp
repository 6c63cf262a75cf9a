/*
 * Implements what a media item does on entering its states. Prepare opens the model, starts the
 * detector and the demux threads, then posts the loading command, or an error command if the open
 * failed or was interrupted. Loading and pause resume and pause the input, and stop tears
 * everything down. States don't switch the item themselves but post commands to its loop, so the
 * next change begins after the current enter has returned.
 */
#include "component/player/media_item/media_item_state/media_item_states.h"

#include "common/model/media_model.h"
#include "common/notify/notify_keys.h"
#include "component/detector/buffering_setting.h"
#include "component/player/media_item/media_item_command/media_item_commands.h"
#include "component/player/media_item/z_media_item_modules.h"
#include "component/player/player_notify.h"
#include "component/player/z_player_settings.h"

namespace ZMedia {

namespace {
constexpr int PACKET_POOL_SIZE = 500;
constexpr int OPEN_ATTEMPTS = 3;
constexpr int64_t HIGH_MARK = 10;
}  // namespace

// Blocks the item's loop for the whole open, which is why interrupt() has to come from another
// thread.
void MediaItemPrepareState::on_state_enter(int, const NotifyArgs &args) {
    const long start_position = static_cast<long>(args.get_int64(0));
    MediaModel *model = args.get_pointer<MediaModel>(1);
    *context_.input = InputStreamCompositeSetting{PACKET_POOL_SIZE, OPEN_ATTEMPTS};
    // Filled in before the detector starts, because it receives a pointer to these same settings.
    BufferingSetting &buffering = *context_.buffering;
    buffering.spare_video_low = 0;
    buffering.spare_audio_low = 0;
    buffering.spare_video_high = 1000;
    buffering.spare_audio_high = 1000;
    buffering.video_low = 0;
    buffering.audio_low = 0;
    buffering.video_high = HIGH_MARK;
    buffering.audio_high = HIGH_MARK;

    InputStreamComposite *composite = context_.modules->composite.get();
    // Added before the open, so that events raised while opening already reach the item.
    composite->add_notify_listener(context_.listener);
    // Passing this lets the open poll on_interrupt_check() and give up early.
    bool opened = composite->open(model, PACKET_POOL_SIZE, OPEN_ATTEMPTS, this);
    // Tested before the result, so an interrupted open is reported as interrupted and not as a
    // stream error, and an interrupt wins even if the open succeeded.
    if (on_interrupt_check()) {
        context_.handler->post_high_priority(
            std::make_unique<MediaItemErrorChangeStateCommand>(context_.state_manager, NOTIFY_PREPARE_INTERRUPTED));
        return;
    }
    if (!opened) {
        context_.handler->post_high_priority(
            std::make_unique<MediaItemErrorChangeStateCommand>(context_.state_manager, NOTIFY_STREAM_OPEN_ERROR));
        return;
    }
    BufferingCheckStrategy strategy = VOD_SINGLE;
    if (model->is_live()) {
        strategy = LIVE;
    } else {
        int selected = 0;
        // Counts the selected elements. One selected element gives 1 and keeps VOD_SINGLE;
        // separate video and audio give 2 and choose VOD_MULTIPLE. Live input skips the count.
        for (StreamElement *element : *model->get_stream_elements())
            selected += element->is_selected();
        if (selected > 1)
            strategy = VOD_MULTIPLE;
    }
    context_.modules->detector->start(composite, nullptr, nullptr, nullptr, nullptr, nullptr, context_.buffering,
                                      context_.input, strategy);
    // A start of 0 or less needs no seek. Otherwise it comes before start(), so the demux threads
    // begin at the target and don't queue packets from the beginning; the position reached isn't
    // used.
    if (start_position > 0) {
        long reached = 0;
        composite->seek(start_position, false, reached);
    }
    composite->start();
    context_.handler->post_high_priority(std::make_unique<MediaItemLoadingChangeStateCommand>(context_.state_manager));
}

void MediaItemPrepareState::on_state_exit() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared on leaving, so an old interrupt can't cancel a later prepare.
    interrupted_ = false;
}

void MediaItemPrepareState::interrupt() {
    std::lock_guard<std::mutex> lock(mutex_);
    interrupted_ = true;
}

bool MediaItemPrepareState::on_interrupt_check() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Either source ends the open: an interrupt of this state or the item's own stop request,
    // which on_state_exit() leaves set.
    return interrupted_ || context_.stop_requested->load();
}

void MediaItemLoadingState::on_state_enter(int, const NotifyArgs &) {
    std::lock_guard<std::mutex> lock(*context_.modules_mutex);
    // Also runs right after prepare, when the input has just been started; the composite may be
    // gone after a stop.
    if (context_.modules->composite)
        context_.modules->composite->resume();
}

void MediaItemPauseState::on_state_enter(int, const NotifyArgs &) {
    std::lock_guard<std::mutex> lock(*context_.modules_mutex);
    if (context_.modules->composite)
        context_.modules->composite->pause();
}

void MediaItemStopState::on_state_enter(int, const NotifyArgs &) {
    std::lock_guard<std::mutex> lock(*context_.modules_mutex);
    // The demux threads end first: a report of theirs in flight may still reach the detector.
    if (context_.modules->composite)
        context_.modules->composite->close();
    if (context_.modules->detector) {
        context_.modules->detector->stop();
        context_.modules->detector.reset();
    }
    // Freed after the detector, which was started with a raw pointer to it. Entering the state
    // again finds both pointers empty and does nothing.
    context_.modules->composite.reset();
}

void MediaItemErrorState::on_state_enter(int, const NotifyArgs &args) {
    // Reports and frees nothing, so a failed item keeps its input until ITEM_STOP is entered.
    notify_player(context_.listener, NotifyKeys::global(), static_cast<NotifyType>(args.get_int(0)));
}

}  // namespace ZMedia
