/*
 * Each render pass looks up the cue for the play position in the loaded pool and reports its text
 * when it differs from the cue reported last. The decoder delivers pools through
 * on_subtitle_decode_complete while before_render reads them, so mutex_ covers both paths. A pool
 * is taken only between set_decode_operation and stop.
 */
#include "module/render/text/subtitle/subtitle_sub_render.h"

#include "common/log/base_log.h"
#include "common/notify/notify_keys.h"
#include "common/notify/notify_listener_collection.h"
#include "module/clock/sync_clock_manager.h"
#include "module/subtitle/decode/i_subtitle_decoder_operation.h"

namespace ZMedia {

SubtitleSubRender::SubtitleSubRender(SyncClockManager *clock_manager, BaseLog *log)
    : Logable(log), clock_manager_(clock_manager) {}

bool SubtitleSubRender::start() { return true; }

bool SubtitleSubRender::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    pool_.reset();
    current_ = nullptr;
    stale_text_ = false;
    bound_ = false;
    return true;
}

bool SubtitleSubRender::before_render() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pool_)
        return false;
    long position = clock_manager_ ? clock_manager_->get_current_play_position() : 0;
    // Cast as it is, a negative position would become a huge unsigned time, so -40 looks up time
    // 0.
    unsigned long at = position > 0 ? static_cast<unsigned long>(position) : 0;
    const SubtitleFrameWrapper *found = pool_->find_subtitle_frame_wrapper(current_ ? current_->number() : -1, at);
    // A stale text is reported even when both pointers are null: a new pool without a cue here
    // sends "" and so clears the old text.
    if (found == current_ && !stale_text_)
        return current_ != nullptr;
    current_ = found;
    stale_text_ = false;
    notify(NOTIFY_SUBTITLE_TEXT_CHANGED, current_ ? current_->text().c_str() : "");
    return true;
}

void SubtitleSubRender::after_render() {}

bool SubtitleSubRender::seek(int serial, long position_ms, bool exact) { return true; }

void SubtitleSubRender::set_notify_listener_collection(NotifyListenerCollection *collection) {
    std::lock_guard<std::mutex> lock(mutex_);
    notify_ = collection;
}

bool SubtitleSubRender::set_decode_operation(ISubtitleDecoderOperation *operation) {
    if (!operation)
        return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before the listener is registered, so that a pool delivered during the registration
        // is kept.
        bound_ = true;
    }
    // The decoder hands pools over under its own mutex, which then waits for ours.
    operation->set_subtitle_decoder_listener(this);
    return true;
}

void SubtitleSubRender::on_subtitle_decode_complete(std::unique_ptr<SubtitleFrameWrapperPool> pool) {
    ZLOG(log_, LOG_LEVEL_DEBUG, "on_subtitle_decode_complete ppool=%d", pool ? 0 : 1);
    if (!pool)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!bound_) {
        ZLOG(log_, LOG_LEVEL_DEBUG, "subtitle dropped after stop name=%s", pool->get_name().c_str());
        return;
    }
    pool_ = std::move(pool);
    // A mark already set stays: when two pools arrive between passes, the second finds current_
    // null although the old text is still unreported as gone.
    stale_text_ = current_ != nullptr || stale_text_;
    current_ = nullptr;
    notify(NOTIFY_SUBTITLE_CHANGED, pool_->get_name().c_str());
}

void SubtitleSubRender::notify(NotifyType code, const char *text) {
    if (notify_)
        notify_->notify_listeners(NotifyKeys::global(), code, 1, text);
}

}  // namespace ZMedia
