#pragma once

#include "common/cache/wrapper_multi_queue.h"
#include "common/model/joint_index.h"

namespace ZMedia {

// The same stream kind: user type, URL type and media type.
inline bool same_stream_kind(const JointIndex &a, const JointIndex &b) {
    return a.get_user_type() == b.get_user_type() && a.get_url_type() == b.get_url_type() &&
           a.get_media_type() == b.get_media_type();
}

// The queue among `queues` (pointers or owning pointers) that carries the
// stream kind of `info`: the same user type, URL type and media type, of any
// quality, stream id or index. Null when none does.
template <typename Queues>
auto find_wrapper_multi_queue(const Queues &queues, const JointIndex *info)
    -> decltype(&**queues.begin()) {
    if (!info)
        return nullptr;
    for (const auto &queue : queues) {
        const JointIndex *key = queue ? queue->get_joint_index() : nullptr;
        if (key && same_stream_kind(*key, *info))
            return &*queue;
    }
    return nullptr;
}

}  // namespace ZMedia
