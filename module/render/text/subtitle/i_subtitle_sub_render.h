#pragma once

namespace ZMedia {

class NotifyListenerCollection;
class ISubtitleDecoderOperation;

// A render-thread companion that follows the playback position and reports
// the subtitle cue belonging to it; it draws nothing itself.
class ISubtitleSubRender {
public:
    virtual ~ISubtitleSubRender() = default;
    virtual bool start() = 0;
    virtual bool stop() = 0;
    virtual bool before_render() = 0;
    virtual void after_render() = 0;
    virtual bool seek(int serial, long position_ms, bool exact) = 0;
    virtual void set_notify_listener_collection(NotifyListenerCollection* collection) = 0;
    virtual bool set_decode_operation(ISubtitleDecoderOperation* operation) = 0;
};

} // namespace ZMedia
