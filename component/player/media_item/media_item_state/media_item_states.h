#pragma once

#include <mutex>

#include "common/fsm/base_state.h"
#include "component/player/media_item/media_item_state/media_item_state_context.h"
#include "module/stream/input_stream_listeners.h"

namespace ZMedia {

// ITEM_PREPARE: opens the model, starts the detector on the input alone,
// seeks to the start and lets the demux threads pre-buffer.
class MediaItemPrepareState : public BaseState, public InputStreamOpenInterruptCallback {
public:
    explicit MediaItemPrepareState(const MediaItemStateContext &context) : context_(context) {}
    // Values: start position, model.
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override;
    void interrupt() override;
    bool on_interrupt_check() override;

private:
    MediaItemStateContext context_;
    // Guarded by mutex_.
    std::mutex mutex_;
    bool interrupted_ = false;
};

// ITEM_LOADING: the inputs read on.
class MediaItemLoadingState : public BaseState {
public:
    explicit MediaItemLoadingState(const MediaItemStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    MediaItemStateContext context_;
};

// ITEM_PAUSE: the inputs stop reading.
class MediaItemPauseState : public BaseState {
public:
    explicit MediaItemPauseState(const MediaItemStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    MediaItemStateContext context_;
};

// ITEM_STOP: frees the detector and the input the item still holds.
class MediaItemStopState : public BaseState {
public:
    explicit MediaItemStopState(const MediaItemStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    MediaItemStateContext context_;
};

// ITEM_ERROR: reports its code to the item (value: the code).
class MediaItemErrorState : public BaseState {
public:
    explicit MediaItemErrorState(const MediaItemStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    MediaItemStateContext context_;
};

// ITEM_PREPARE_USE, ITEM_USED and ITEM_DISCARD act on nothing: the player
// took what it needs when the item announced ITEM_PREPARE_USE, and a
// discarded item keeps its input until it is stopped.
class MediaItemPassiveState : public BaseState {
public:
    void on_state_enter(int argc, const NotifyArgs &args) override {}
    void on_state_exit() override {}
};

}  // namespace ZMedia
