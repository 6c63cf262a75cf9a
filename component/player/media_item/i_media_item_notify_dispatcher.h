/*
 * Declares the two callback interfaces of a media item. The dispatcher reports stream events and
 * refused commands with the full stream identity, while the listener gets just a refused command's
 * name and the state that refused it.
 */
#pragma once

#include <string>

extern "C" {
#include <libavutil/avutil.h>
}

#include "common/model/url_type.h"
#include "common/notify/notify_type.h"
#include "component/player/media_item/media_item_state_enum.h"

namespace ZMedia {

// How a media item hands its events to the platform; called on the thread
// that raised them, never blocking.
class IMediaItemNotifyDispatcher {
public:
    virtual ~IMediaItemNotifyDispatcher() = default;
    // The duration is a long, which has 32 bits on some platforms, whereas the player's method of
    // this name takes an int64_t.
    virtual void on_stream_open_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                                       int stream_index, AVMediaType media_type, NotifyType code,
                                       long duration_ms) = 0;
    virtual void on_stream_open_error_notfiy(const std::string &user_type, URLType url_type, int quality,
                                             int stream_id, int stream_index, AVMediaType media_type,
                                             NotifyType code) = 0;
    // Has exactly the signature of the player's method, so in a class deriving from both
    // interfaces one function overrides both.
    virtual void on_stream_io_error_notfiy(const std::string &user_type, URLType url_type, int quality,
                                           int stream_id, int stream_index, AVMediaType media_type,
                                           NotifyType code) = 0;
    virtual void on_event_loop_not_allow_notfiy(const std::string &user_type, URLType url_type, int quality,
                                                int stream_id, int stream_index, AVMediaType media_type,
                                                NotifyType code, const char *command_name,
                                                MediaItemStateEnum state) = 0;
};

// Told when the item refused a command.
class IMediaItemEventLoopCommandNotAllowListener {
public:
    virtual ~IMediaItemEventLoopCommandNotAllowListener() = default;
    // The name is a bare pointer with no promise about its lifetime, so a receiver that keeps it
    // copies the text.
    virtual void on_command_not_allow(const char *command_name, MediaItemStateEnum state) = 0;
};

}  // namespace ZMedia
