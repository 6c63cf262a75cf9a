#pragma once

#include <atomic>
#include <mutex>

#include "common/fsm/state_manager.h"
#include "component/player/media_item/media_item_state_enum.h"

namespace ZMedia {

class BaseLog;
class IMediaItemCommandHandler;
class INotifyListener;
struct BufferingSetting;
struct InputStreamCompositeSetting;
struct ZMediaItemModules;

using MediaItemStateManager = StateManager<MediaItemStateEnum>;

// What the item's states work with; all of it belongs to the item. The
// modules are touched on the item's loop only, under `modules_mutex`.
struct MediaItemStateContext {
    ZMediaItemModules *modules;
    std::mutex *modules_mutex;
    MediaItemStateManager *state_manager;
    IMediaItemCommandHandler *handler;
    INotifyListener *listener;
    BufferingSetting *buffering;
    InputStreamCompositeSetting *input;
    // Set by stop(): an open gives up.
    const std::atomic<bool> *stop_requested;
    BaseLog *log;
};

}  // namespace ZMedia
