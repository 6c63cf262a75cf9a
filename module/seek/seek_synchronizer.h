#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "common/log/logable.h"
#include "common/notify/notify_listener_collection.h"
#include "common/sync/seek_target.h"
#include "common/sync/task_runner.h"
#include "module/render/audio/audio_render_transform_wrapper_reader_proxy.h"
#include "module/render/video/video_decode_wrapper_reader_proxy.h"
#include "module/seek/seek_synchronizer_finish_listener.h"

namespace ZMedia {

// After a seek, discards what the decoded-video queues and the audio render's
// block queue hold in front of the first frame of the new serial, one task per
// side, and then tells the finish listener. The frame found stays at the head
// of its queue for the renders.
class SeekSynchronizer : public NotifyListenerCollection, public Logable {
public:
    enum SynchType { SYNCH_VIDEO = 1, SYNCH_AUDIO = 2 };
    static constexpr unsigned PEEK_WAIT_MS = 200;

    using VideoReaders = std::vector<std::unique_ptr<VideoDecodeWrapperReaderProxy>>;
    using AudioReader = std::unique_ptr<AudioRenderTransformWrapperReaderProxy>;

    explicit SeekSynchronizer(BaseLog *log);
    ~SeekSynchronizer() override;
    SeekSynchronizer(const SeekSynchronizer &) = delete;
    SeekSynchronizer &operator=(const SeekSynchronizer &) = delete;

    // Takes the readers until its tasks end; refused while a synchronisation
    // runs, the readers then stay the caller's. Without any reader the listener
    // is told at once, on this thread, with the target position.
    bool start(VideoReaders &&video_readers, AudioReader &&audio_reader, int serial, long position, bool exact,
               SeekSynchronizerFinishListener *listener);
    // Ends the tasks (within one peek) and waits for them; false when already stopped.
    bool stop();

    // One step of a search: true once the reader's head is the frame (or end
    // marker) of the target serial, false while it is still looking.
    bool find_video_frame_wrapper_after_seek(long, VideoDecodeWrapperReaderProxy *reader);
    bool find_audio_frame_wrapper_after_seek(long, AudioRenderTransformWrapperReaderProxy *reader);
    void on_finish_synch(SynchType type);
    // 50003 and 70001 for one discarded frame, with the queue as it is now.
    void notify_video_cahce_size_decrease(VideoDecodeWrapperReaderProxy *reader,
                                          CodecFrameWrapper<GL2DTexture> *frame);
    void notify_audio_cahce_size_decrease(AudioPreTransformFrameWrapper *block);

private:
    // What a search reads of a queue's head, copied under the queue's lock.
    struct Head {
        JointWrapperFlag flag = WRAPPER_FLAG_DATA;
        int serial = 0;
        long position = 0;
    };

    template <typename Reader>
    bool search_step(Reader *reader, SynchType type, int64_t &found_position);
    // Raises the discard's notification, then gives the frame back.
    void drop(VideoDecodeWrapperReaderProxy *reader, CodecFrameWrapper<GL2DTexture> *frame);
    void drop(AudioRenderTransformWrapperReaderProxy *reader, AudioPreTransformFrameWrapper *block);
    bool video_begin();
    bool video_pass();
    void video_end();
    bool audio_begin();
    bool audio_pass();
    void audio_end();

    // Set by start before the tasks run.
    SeekPoint target_;
    SeekSynchronizerFinishListener *finish_listener_ = nullptr;
    bool has_audio_ = false;
    // Owned from start until their task ends.
    VideoReaders video_readers_;
    AudioReader audio_reader_;
    // Video task only: the reader being searched.
    size_t video_index_ = 0;
    // Audio task only.
    bool audio_found_ = false;
    // Each task records where its search ended; the target position until then.
    int64_t video_found_position_ = 0;
    int64_t audio_found_position_ = 0;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopped_{true};
    // Guards the done mask.
    std::mutex mask_mutex_;
    int done_mask_ = 0;
    TaskRunner video_task_{[this] { return video_pass(); }, [this] { video_end(); }, [this] { return video_begin(); }};
    TaskRunner audio_task_{[this] { return audio_pass(); }, [this] { audio_end(); }, [this] { return audio_begin(); }};
};

}  // namespace ZMedia
