#pragma once

namespace ZMedia {

class ISubtitleLoadListener;

// What the subtitle decoder sees of the subtitle inputer.
class ISubtitleInputerOperation {
public:
    virtual ~ISubtitleInputerOperation() = default;
    // Null or already added: false.
    virtual bool add_subtitle_load_listener(ISubtitleLoadListener *listener) = 0;
    // Once it returns the listener is not called any more; false only for null.
    virtual bool remove_subtitle_load_listener(ISubtitleLoadListener *listener) = 0;
};

}  // namespace ZMedia
