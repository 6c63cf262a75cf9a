#pragma once

namespace ZMedia {

// Told once the video and audio queues hold the seek's serial at their head.
class SeekSynchronizerFinishListener {
public:
    virtual void on_seek_synchronizer_finish(long position) = 0;

protected:
    ~SeekSynchronizerFinishListener() = default;
};

}  // namespace ZMedia
