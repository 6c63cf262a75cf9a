#pragma once

#include "common/model/joint_index.h"
#include "common/notify/i_notify_listener.h"

namespace ZMedia {

// States and commands report to the player's listener under a fixed key.
template <typename... Vs>
void notify_player(INotifyListener *listener, const JointIndex &key, NotifyType code, const Vs &...values) {
    listener->on_notify(key.get_user_type(), key.get_url_type(), key.get_quality(), key.get_stream_id(),
                        key.get_stream_index(), key.get_media_type(), code, static_cast<int>(sizeof...(Vs)),
                        NotifyArgs(values...));
}

}  // namespace ZMedia
