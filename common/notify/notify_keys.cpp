/*
 * Builds the keys that events are sent under. The fixed keys are local statics, created once on
 * first use and returned by reference, while the others are built per call and returned by value.
 */
#include "common/notify/notify_keys.h"

namespace ZMedia {

const JointIndex &NotifyKeys::global() {
    static const JointIndex key("", ZURLTYPE_INVALID, -1, -1, -1, AVMEDIA_TYPE_UNKNOWN);
    return key;
}

const JointIndex &NotifyKeys::player() {
    static const JointIndex key("", ZAUDIO_AND_VIDEO, -1, -1, -1, AVMEDIA_TYPE_UNKNOWN);
    return key;
}

const JointIndex &NotifyKeys::detector() {
    static const JointIndex key("", ZVIDEO, 0, 0, 0, AVMEDIA_TYPE_UNKNOWN);
    return key;
}

const JointIndex &NotifyKeys::opened() {
    static const JointIndex key("", ZURLTYPE_INVALID, 0, -1, -1, AVMEDIA_TYPE_UNKNOWN);
    return key;
}

JointIndex NotifyKeys::element(const StreamElement &element) {
    return request(element.get_user_type(), element.get_url_type(), element.get_quality());
}

// Id and index stay -1 and the media type unknown, because only three fields are given.
JointIndex NotifyKeys::request(const std::string &user_type, URLType url_type, int quality) {
    return JointIndex(user_type, url_type, quality, -1, -1, AVMEDIA_TYPE_UNKNOWN);
}

}  // namespace ZMedia
