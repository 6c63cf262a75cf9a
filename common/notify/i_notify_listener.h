#pragma once

#include <string>

extern "C" {
#include <libavutil/avutil.h>
}

#include "common/model/url_type.h"
#include "common/notify/notify_args.h"
#include "common/notify/notify_type.h"

namespace ZMedia {

// Receives a module's events on the thread that raised them. The first six
// parameters are the event's stream key; argc counts the values in args.
class INotifyListener {
public:
    virtual ~INotifyListener() = default;
    virtual void on_notify(const std::string &user_type, URLType url_type, int quality,
                           int stream_id, int stream_index, AVMediaType media_type,
                           NotifyType code, int argc, const NotifyArgs &args) = 0;
};

}  // namespace ZMedia
