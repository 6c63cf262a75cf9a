#pragma once

namespace ZMedia {

class ISubtitleDecoderListener;

// What the subtitle sub render sees of the subtitle decoder.
class ISubtitleDecoderOperation {
public:
    virtual ~ISubtitleDecoderOperation() = default;
    // Replaces the listener; once it returns the old one gets no pool any more.
    virtual bool set_subtitle_decoder_listener(ISubtitleDecoderListener *listener) = 0;
};

}  // namespace ZMedia
