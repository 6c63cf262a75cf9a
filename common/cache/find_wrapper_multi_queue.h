#pragma once

#include "common/cache/wrapper_multi_queue.h"
#include "common/model/joint_index.h"

namespace ZMedia {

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
        if (key && key->get_user_type() == info->get_user_type() &&
            key->get_url_type() == info->get_url_type() &&
            key->get_media_type() == info->get_media_type())
            return &*queue;
    }
    return nullptr;
}

}  // namespace ZMedia
