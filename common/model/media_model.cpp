/*
 * Looks up, copies and re-selects the streams of a title by walking lists of raw pointers that the
 * model owns. The lookups return pointers to the model's own elements, which its destructor
 * deletes, so they must not be used after the model is gone. The selection is held only in the
 * elements' own flags, and change_stream_element switches by altering two of them.
 */
#include "common/model/media_model.h"

namespace ZMedia {

namespace {

bool matches(const StreamElement *element, const std::string &user_type, URLType url_type,
             int quality) {
    return element->get_user_type() == user_type && element->get_url_type() == url_type &&
           element->get_quality() == quality;
}

}  // namespace

// A null list is replaced by a new empty one, so the loops here need no null check.
MediaModel::MediaModel(std::list<StreamElement *> *stream_elements,
                       std::list<SubtitleElement *> *subtitle_elements, bool is_live, BaseLog *log)
    : AtomicLogable(log),
      stream_elements_(stream_elements ? stream_elements : new std::list<StreamElement *>()),
      subtitle_elements_(subtitle_elements ? subtitle_elements
                                           : new std::list<SubtitleElement *>()),
      is_live_(is_live) {}

// The copy shares the logger but has its own lists and element objects, which its own destructor
// deletes.
MediaModel::MediaModel(const MediaModel &other)
    : AtomicLogable(other), stream_elements_(new std::list<StreamElement *>()),
      subtitle_elements_(new std::list<SubtitleElement *>()), is_live_(other.is_live_) {
    for (const StreamElement *element : *other.stream_elements_)
        stream_elements_->push_back(new StreamElement(*element));
    for (const SubtitleElement *element : *other.subtitle_elements_)
        subtitle_elements_->push_back(new SubtitleElement(*element));
}

// The unique_ptrs free only the lists, so the elements are deleted here first.
MediaModel::~MediaModel() {
    for (StreamElement *element : *stream_elements_)
        delete element;
    for (SubtitleElement *element : *subtitle_elements_)
        delete element;
}

StreamElement *MediaModel::get_selected_media_element() const {
    for (StreamElement *element : *stream_elements_)
        if (element->is_selected())
            return element;
    return nullptr;
}

// A selected element of another URL type is passed over and the search goes on.
StreamElement *MediaModel::get_selected_video_media_element() const {
    for (StreamElement *element : *stream_elements_)
        if (element->is_selected() &&
            (element->get_url_type() == ZAUDIO_AND_VIDEO || element->get_url_type() == ZVIDEO))
            return element;
    return nullptr;
}

StreamElement *MediaModel::get_media_element(const std::string &user_type, URLType url_type,
                                             int quality) const {
    for (StreamElement *element : *stream_elements_)
        if (matches(element, user_type, url_type, quality))
            return element;
    return nullptr;
}

StreamElement *MediaModel::change_stream_element(const std::string &user_type, URLType url_type,
                                                 int quality) {
    StreamElement *target = nullptr;
    StreamElement *previous = nullptr;
    for (StreamElement *element : *stream_elements_) {
        // A matching element never becomes previous, even when it is selected, so asking for the
        // stream that is already the only selected one returns null.
        if (matches(element, user_type, url_type, quality))
            target = element;
        else if (element->is_selected())
            previous = element;
    }
    if (!target || !previous)
        return nullptr;
    // Reached only with both found, so a failed change leaves the flags as they were.
    previous->set_select(false);
    target->set_select(true);
    return target;
}

}  // namespace ZMedia
