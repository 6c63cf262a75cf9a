/*
 * Sets and compares the six values that identify a stream; the constructor goes through reset, so
 * both fill the key alike.
 */
#include "common/model/joint_index.h"

namespace ZMedia {

JointIndex::JointIndex(const std::string &user_type, URLType url_type, int quality, int stream_id,
                       int stream_index, AVMediaType media_type) {
    reset(user_type, url_type, quality, stream_id, stream_index, media_type);
}

void JointIndex::reset(const std::string &user_type, URLType url_type, int quality, int stream_id,
                       int stream_index, AVMediaType media_type) {
    user_type_ = user_type;
    url_type_ = url_type;
    quality_ = quality;
    stream_id_ = stream_id;
    stream_index_ = stream_index;
    media_type_ = media_type;
    // Drops the text kept for the previous values.
    text_.clear();
}

// With compare_quality false, keys that differ only in quality, say 1 and 2, count as the same
// stream. text_ is not compared.
bool JointIndex::same_stream(const JointIndex &other, bool compare_quality) const {
    return user_type_ == other.user_type_ && url_type_ == other.url_type_ &&
           (!compare_quality || quality_ == other.quality_) && stream_id_ == other.stream_id_ &&
           stream_index_ == other.stream_index_ && media_type_ == other.media_type_;
}

}  // namespace ZMedia
