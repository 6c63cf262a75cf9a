#pragma once

#include <memory>
#include <mutex>

#include "common/log/logable.h"
#include "common/notify/notify_type.h"
#include "module/render/text/subtitle/i_subtitle_sub_render.h"
#include "module/subtitle/decode/i_subtitle_decoder_listener.h"
#include "module/subtitle/decode/subtitle_frame_wrapper_pool.h"

namespace ZMedia {

class SyncClockManager;

// Follows the play position on each render pass and reports the cue text
// belonging to it (14001, "" between cues) and each newly loaded subtitle
// (14002). Draws nothing: the application shows the text.
class SubtitleSubRender : public ISubtitleSubRender, public Logable, public ISubtitleDecoderListener {
public:
    SubtitleSubRender(SyncClockManager *clock_manager, BaseLog *log);

    bool start() override;
    // Drops the pool; pools arriving later are dropped too until the next
    // set_decode_operation, so a download ending during a teardown never
    // carries its subtitle into the next play.
    bool stop() override;
    bool before_render() override;
    void after_render() override;
    bool seek(int serial, long position_ms, bool exact) override;
    void set_notify_listener_collection(NotifyListenerCollection *collection) override;
    bool set_decode_operation(ISubtitleDecoderOperation *operation) override;

    void on_subtitle_decode_complete(std::unique_ptr<SubtitleFrameWrapperPool> pool) override;

private:
    void notify(NotifyType code, const char *text);

    SyncClockManager *const clock_manager_;

    // Guards the fields below; held while they are reported.
    std::mutex mutex_;
    NotifyListenerCollection *notify_ = nullptr;
    bool bound_ = false;
    std::unique_ptr<SubtitleFrameWrapperPool> pool_;
    // Inside pool_; null when no cue is shown.
    const SubtitleFrameWrapper *current_ = nullptr;
    // The text on screen came from a replaced pool: the next pass reports.
    bool stale_text_ = false;
};

}  // namespace ZMedia
