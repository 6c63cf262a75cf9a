#pragma once

#include <list>
#include <memory>
#include <string>

#include "common/log/atomic_logable.h"
#include "common/model/stream_element.h"
#include "common/model/subtitle_element.h"

namespace ZMedia {

// What to play: the streams of one title, its subtitles and the live flag.
// Owns both lists and every element in them.
class MediaModel : public AtomicLogable {
public:
    // Takes ownership of both lists; a null list stands for an empty one.
    MediaModel(std::list<StreamElement *> *stream_elements,
               std::list<SubtitleElement *> *subtitle_elements, bool is_live, BaseLog *log);
    // Deep copy: every element is copied.
    MediaModel(const MediaModel &other);
    MediaModel &operator=(const MediaModel &) = delete;
    ~MediaModel() override;

    std::list<StreamElement *> *get_stream_elements() const { return stream_elements_.get(); }
    std::list<SubtitleElement *> *get_subtitle_elements() const {
        return subtitle_elements_.get();
    }
    bool is_live() const { return is_live_; }

    StreamElement *get_selected_media_element() const;
    // The first selected element that carries video (URL type 0 or 2).
    StreamElement *get_selected_video_media_element() const;
    StreamElement *get_media_element(const std::string &user_type, URLType url_type,
                                     int quality) const;
    // Moves the selection to the last element matching all three; null and no
    // change when there is no match or no other selected element.
    StreamElement *change_stream_element(const std::string &user_type, URLType url_type,
                                         int quality);

private:
    std::unique_ptr<std::list<StreamElement *>> stream_elements_;
    std::unique_ptr<std::list<SubtitleElement *>> subtitle_elements_;
    bool is_live_;
};

}  // namespace ZMedia
