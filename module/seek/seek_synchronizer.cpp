/*
 * Clears the decoded queues after a seek until each head is something the renders can start from,
 * then reports one position. start() takes over the readers, fills the done mask and launches one
 * task per side. Each pass handles at most one queue element through search_step, and a task whose
 * search succeeded adds its part to the mask; the part that completes it calls the listener. A
 * finished synchronisation still counts as running, so stop() has to come before the next start().
 */
#include "module/seek/seek_synchronizer.h"

#include "common/log/base_log.h"

namespace ZMedia {

SeekSynchronizer::SeekSynchronizer(BaseLog *log) : Logable(log) {}

SeekSynchronizer::~SeekSynchronizer() { stop(); }

bool SeekSynchronizer::start(VideoReaders &&video_readers, AudioReader &&audio_reader, int serial, long position,
                             bool exact, SeekSynchronizerFinishListener *listener) {
    bool idle = false;
    // Tested and set in one atomic step, so only one of two simultaneous callers goes on, and the
    // refused one leaves the readers and target of the running search untouched.
    if (!running_.compare_exchange_strong(idle, true)) {
        ZLOG(log_, LOG_LEVEL_INFO, "video seek start end");
        return false;
    }
    ZLOG(log_, LOG_LEVEL_INFO, "video seek start");
    video_readers_ = std::move(video_readers);
    audio_reader_ = std::move(audio_reader);
    target_ = SeekPoint{serial, position, exact};
    video_index_ = 0;
    audio_found_ = false;
    video_found_position_ = position;
    audio_found_position_ = position;
    // Kept apart from the reader because audio_end resets the reader before on_finish_synch
    // chooses between the two positions.
    has_audio_ = audio_reader_ != nullptr;
    finish_listener_ = listener;
    stopped_ = false;
    const bool has_video = !video_readers_.empty();
    {
        // Complete before any task runs: a task that finishes at once must see
        // the parts that have nothing to do as done.
        std::lock_guard<std::mutex> lock(mask_mutex_);
        // A side without readers counts as done from the beginning. With audio only the mask
        // starts at 1 and the audio's 2 brings it to 3; with both sides it starts at 0.
        done_mask_ = (has_video ? 0 : SYNCH_VIDEO) + (has_audio_ ? 0 : SYNCH_AUDIO);
    }
    if (!has_video && !has_audio_) {
        // Nothing to wait for, and the seek must still end.
        if (finish_listener_)
            finish_listener_->on_seek_synchronizer_finish(position);
        return true;
    }
    if (has_video) {
        ZLOG(log_, LOG_LEVEL_INFO, "video seek start VideoSynchFuture");
        video_task_.start();
    }
    if (has_audio_) {
        ZLOG(log_, LOG_LEVEL_INFO, "audio seek start AudioSynchFuture");
        audio_task_.start();
    }
    return true;
}

bool SeekSynchronizer::stop() {
    // Lets one caller through per start; an object that was never started returns false here too.
    if (stopped_.exchange(true))
        return false;
    video_task_.stop();
    audio_task_.stop();
    // Cleared after both tasks have been stopped, so a new start() cannot replace readers a task
    // still uses.
    running_ = false;
    return true;
}

bool SeekSynchronizer::video_begin() {
    ZLOG(log_, LOG_LEVEL_INFO, "video seek synch start");
    return true;
}

// Searches the readers one after another, one step per call, and asks for another pass while any
// remain. The task is started only with at least one reader, so the first index is valid.
bool SeekSynchronizer::video_pass() {
    if (find_video_frame_wrapper_after_seek(0, video_readers_[video_index_].get()))
        ++video_index_;
    return video_index_ < video_readers_.size();
}

void SeekSynchronizer::video_end() {
    ZLOG(log_, LOG_LEVEL_INFO, "seek synch video");
    // The index reaches the size only once the search of every reader succeeded; a stopped task
    // leaves it lower and reports nothing. The comparison has to precede the clear, which sets the
    // size to 0.
    const bool found = video_index_ == video_readers_.size();
    video_readers_.clear();
    if (found)
        on_finish_synch(SYNCH_VIDEO);
    else
        ZLOG(log_, LOG_LEVEL_INFO, "seek synch video stop");
}

bool SeekSynchronizer::audio_begin() {
    ZLOG(log_, LOG_LEVEL_INFO, "audio seek synch start");
    return true;
}

bool SeekSynchronizer::audio_pass() {
    audio_found_ = find_audio_frame_wrapper_after_seek(0, audio_reader_.get());
    return !audio_found_;
}

void SeekSynchronizer::audio_end() {
    ZLOG(log_, LOG_LEVEL_INFO, "seek synch audio");
    audio_reader_.reset();
    if (audio_found_)
        on_finish_synch(SYNCH_AUDIO);
    else
        ZLOG(log_, LOG_LEVEL_INFO, "seek synch audio stop");
}

// The unnamed argument plays no part. With several readers each success overwrites the same
// position, so the last reader's remains.
bool SeekSynchronizer::find_video_frame_wrapper_after_seek(long, VideoDecodeWrapperReaderProxy *reader) {
    return search_step(reader, SYNCH_VIDEO, video_found_position_);
}

bool SeekSynchronizer::find_audio_frame_wrapper_after_seek(long, AudioRenderTransformWrapperReaderProxy *reader) {
    return search_step(reader, SYNCH_AUDIO, audio_found_position_);
}

template <typename Reader>
bool SeekSynchronizer::search_step(Reader *reader, SynchType type, int64_t &found_position) {
    Head head;
    // A render's task may look at the head too: nothing of it is read outside
    // the queue's lock.
    const bool peeked = reader->peek_with(PEEK_WAIT_MS, [&head](const auto &element) {
        head.flag = element.wrapper_flag();
        head.serial = element.serial();
        head.position = element.position();
    });
    // False means the search is not over, so the task makes another pass.
    if (!peeked)
        return false;
    const bool video = type == SYNCH_VIDEO;
    // Start markers are removed whatever their serial, and without a cache notification.
    if (head.flag == WRAPPER_FLAG_START) {
        if (auto *marker = reader->read(PEEK_WAIT_MS))
            reader->recycle(marker);
        return false;
    }
    // Only an end marker of the target serial ends the search, and it stays at the head; one of
    // another serial is removed.
    if (head.flag == WRAPPER_FLAG_END) {
        if (head.serial == target_.serial) {
            // The seek went past the end.
            found_position = head.position;
            return true;
        }
        if (auto *marker = reader->read(PEEK_WAIT_MS))
            reader->recycle(marker);
        return false;
    }
    // An inexact seek accepts the first frame of its serial wherever it lies: with a target of
    // 5000, a head at 4200 ends the search with 4200.
    if (head.serial == target_.serial && !target_.accurate) {
        if (video)
            ZLOG(log_, LOG_LEVEL_INFO, "find video wrapper position=%ld  serial=%d", head.position, head.serial);
        else
            ZLOG(log_, LOG_LEVEL_INFO, "find audio wrapper position=%ld  serial=%d", head.position, head.serial);
        found_position = head.position;
        return true;
    }
    if (head.serial == target_.serial && !target_.is_stale(head.serial, head.position)) {
        if (video)
            ZLOG(log_, LOG_LEVEL_INFO, "find video wrapper");
        else
            ZLOG(log_, LOG_LEVEL_INFO, "find audio wrapper pos=%ld", head.position);
        found_position = head.position;
        return true;
    }
    // Another serial, or before an exact target.
    if (auto *stale = reader->read(PEEK_WAIT_MS))
        drop(reader, stale);
    return false;
}

// The notification reads the frame's serials, so it must come before recycle() gives the frame
// away.
void SeekSynchronizer::drop(VideoDecodeWrapperReaderProxy *reader, CodecFrameWrapper<GL2DTexture> *frame) {
    notify_video_cahce_size_decrease(reader, frame);
    reader->recycle(frame);
}

void SeekSynchronizer::drop(AudioRenderTransformWrapperReaderProxy *reader, AudioPreTransformFrameWrapper *block) {
    notify_audio_cahce_size_decrease(block);
    reader->recycle(block);
}

void SeekSynchronizer::notify_video_cahce_size_decrease(VideoDecodeWrapperReaderProxy *reader,
                                                        CodecFrameWrapper<GL2DTexture> *frame) {
    notify_listeners(*reader->get_joint_index(), NOTIFY_DECODE_CACHE_DECREASE, 6, reader->node_size(), int64_t{0},
                     int64_t{reader->start_position()}, int64_t{reader->end_position()}, frame->serial(),
                     frame->quality_serial());
}

// Takes the queue's figures from the member reader, so it reports nothing once audio_end has reset
// it.
void SeekSynchronizer::notify_audio_cahce_size_decrease(AudioPreTransformFrameWrapper *block) {
    AudioRenderTransformWrapperReaderProxy *reader = audio_reader_.get();
    if (!reader)
        return;
    notify_listeners(*reader->get_joint_index(), NOTIFY_TRANSFORM_CACHE_DECREASE, 6, reader->node_size(),
                     int64_t{block->bytes()}, int64_t{reader->start_position()}, int64_t{reader->end_position()},
                     block->serial(), block->quality_serial());
}

// Adds instead of setting bits, so each side may report only once per start: video twice would
// give 2, the value of audio alone. The lock lets just one of two tasks ending together see 3, and
// it is still held while the listener runs.
void SeekSynchronizer::on_finish_synch(SynchType type) {
    std::lock_guard<std::mutex> lock(mask_mutex_);
    done_mask_ += type;
    if (done_mask_ != SYNCH_VIDEO + SYNCH_AUDIO)
        return;
    ZLOG(log_, LOG_LEVEL_INFO, "start prev state");
    if (finish_listener_)
        finish_listener_->on_seek_synchronizer_finish(has_audio_ ? audio_found_position_ : video_found_position_);
    ZLOG(log_, LOG_LEVEL_INFO, "end prev state");
}

}  // namespace ZMedia
