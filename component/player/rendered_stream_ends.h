#pragma once

#include <mutex>

namespace ZMedia {

// Which rendered streams of the play are still running. The play completes
// once every stream that was rendered has ended: a picture that outlasts the
// sound plays on, sound that outlasts the picture keeps the last picture.
class RenderedStreamEnds {
public:
    // At prepare: which streams the renders were bound to.
    void arm(bool audio, bool video) {
        std::lock_guard<std::mutex> lock(mutex_);
        audio_rendered_ = audio;
        video_rendered_ = video;
        audio_left_ = audio;
        video_left_ = video;
    }
    // A seek plays every rendered stream again.
    void rearm() {
        std::lock_guard<std::mutex> lock(mutex_);
        audio_left_ = audio_rendered_;
        video_left_ = video_rendered_;
    }
    // Each true when the play has now ended as a whole.
    bool end_audio() { return end(audio_left_); }
    bool end_video() { return end(video_left_); }
    // The sound has ended and the picture goes on.
    bool video_outlasts_audio() {
        std::lock_guard<std::mutex> lock(mutex_);
        return audio_rendered_ && !audio_left_ && video_left_;
    }

private:
    bool end(bool &left) {
        std::lock_guard<std::mutex> lock(mutex_);
        left = false;
        return !audio_left_ && !video_left_;
    }

    // Guarded by mutex_.
    std::mutex mutex_;
    bool audio_rendered_ = false;
    bool video_rendered_ = false;
    bool audio_left_ = false;
    bool video_left_ = false;
};

}  // namespace ZMedia
