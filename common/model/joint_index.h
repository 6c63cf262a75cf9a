/*
 * Holds six values that together identify a stream, along with a text form, and can be copied,
 * refilled by reset and compared by same_stream.
 */
#pragma once

#include <string>

extern "C" {
#include <libavutil/avutil.h>
}

#include "common/model/url_type.h"

namespace ZMedia {

// The key of one elementary stream through the whole pipeline.
class JointIndex {
public:
    // Leaves both stream numbers at -1 and the media type unknown; two such keys compare as the
    // same stream.
    JointIndex() = default;
    JointIndex(const std::string &user_type, URLType url_type, int quality, int stream_id,
               int stream_index, AVMediaType media_type);
    JointIndex(const JointIndex &) = default;
    JointIndex &operator=(const JointIndex &) = default;
    virtual ~JointIndex() = default;

    // Replaces all six values at once and clears the text, so nothing of the old key remains.
    void reset(const std::string &user_type, URLType url_type, int quality, int stream_id,
               int stream_index, AVMediaType media_type);

    const std::string &get_user_type() const { return user_type_; }
    URLType get_url_type() const { return url_type_; }
    int get_quality() const { return quality_; }
    int get_stream_id() const { return stream_id_; }
    int get_stream_index() const { return stream_index_; }
    AVMediaType get_media_type() const { return media_type_; }
    // The reference follows the member: a later reset empties the text it refers to.
    const std::string &to_string() const { return text_; }

    // The same elementary stream: all six values equal (the quality only when asked).
    bool same_stream(const JointIndex &other, bool compare_quality = true) const;

protected:
    std::string user_type_;
    URLType url_type_ = ZAUDIO_AND_VIDEO;
    int quality_ = 0;
    int stream_id_ = -1;
    int stream_index_ = -1;
    AVMediaType media_type_ = AVMEDIA_TYPE_UNKNOWN;
    // Empty unless a derived class fills it.
    std::string text_;
};

}  // namespace ZMedia
