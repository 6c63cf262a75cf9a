#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "common/log/atomic_logable.h"
#include "common/model/joint_wrapper_flag.h"
#include "common/notify/i_notify_listener.h"
#include "common/notify/notify_listener_collection.h"
#include "common/sync/task_runner.h"
#include "component/detector/buffering_setting.h"
#include "component/detector/i_detector_clock.h"

namespace ZMedia {

class AudioRender;
class Decoder;
class InputStreamComposite;
class InputStreamCompositeSetting;
class PreTransformer;

// Turns the queue levels that every stage reports into buffering start and
// end, live catch-up hints and, once a second, download, bitrate and frame
// rate reports, from a thread that wakes every 100 ms.
class CacheChainProductDetector : public INotifyListener, public NotifyListenerCollection, public AtomicLogable {
public:
    static constexpr int64_t TICK_MS = 100;
    static constexpr int TICKS_PER_REPORT = 10;
    static constexpr int64_t BUFFERING_AFTER_LOW_MS = 2000;
    static constexpr int64_t LIVE_CHECK_INTERVAL_MS = 3000;

    // Without a clock the monotonic clock and real pauses are used.
    explicit CacheChainProductDetector(BaseLog *log, std::unique_ptr<IDetectorClock> clock = nullptr);
    ~CacheChainProductDetector() override;
    CacheChainProductDetector(const CacheChainProductDetector &) = delete;
    CacheChainProductDetector &operator=(const CacheChainProductDetector &) = delete;

    // Any module may be null. The canvas render and the seek synchroniser are
    // only listened to.
    void start(InputStreamComposite *composite, Decoder *decoder, PreTransformer *pre_transformer,
               NotifyListenerCollection *canvas_render, AudioRender *audio_render,
               NotifyListenerCollection *seek_synchronizer, BufferingSetting *setting,
               InputStreamCompositeSetting *composite_setting, BufferingCheckStrategy strategy);
    // For a detector started on an input alone: the caller empties the
    // composite's listener list first. Counts and the thread carry on.
    void attach_modules_except_input(Decoder *decoder, PreTransformer *pre_transformer,
                                     NotifyListenerCollection *canvas_render, AudioRender *audio_render,
                                     NotifyListenerCollection *seek_synchronizer, BufferingSetting *setting);
    // Safe twice and on a detector never started.
    void stop();

    // Also tells the new listener alone whether the caches are buffering now.
    void add_notify_listener(INotifyListener *listener) override;

    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                   int stream_index, AVMediaType media_type, NotifyType code, int argc,
                   const NotifyArgs &args) override;

private:
    // What one media type's packet queue holds. Written under mutex.
    struct InputStage {
        std::mutex mutex;
        std::atomic<int32_t> count{0};
        std::atomic<int64_t> start{0};
        std::atomic<int64_t> end{0};
        // Serial of the cached range; -1 when none.
        std::atomic<int32_t> serial{-1};
        std::atomic<int32_t> last_flag{WRAPPER_FLAG_START};
        std::atomic<int64_t> bytes_received{0};
        std::atomic<int64_t> bytes_held{0};
        void reset();
        void on_increase(int count, int64_t bytes, int64_t end_position, int flag, int serial);
        void on_decrease(int count, int64_t bytes, int64_t start_position, int serial);
    };
    // One stage's element count for one media type. Written under mutex.
    struct StageCount {
        std::mutex mutex;
        std::atomic<int32_t> count{0};
    };

    // Every stage it hears, null where not attached.
    std::array<NotifyListenerCollection *, 6> modules() const;
    void reset_counts();
    // One tick of the detector thread: the pause, the buffering test and,
    // every tenth tick, the one-second reports.
    bool detect_pass();
    void check_buffering();
    // Guarded by decision_mutex_.
    void check_live(int64_t now);
    void report_download();
    void report_bitrate();
    void report_fps();
    template <typename... Vs>
    void report(NotifyType code, int argc, const Vs &...values);

    std::unique_ptr<IDetectorClock> clock_;

    // Set by start, attach and stop on the owner's thread.
    InputStreamComposite *composite_ = nullptr;
    Decoder *decoder_ = nullptr;
    PreTransformer *pre_transformer_ = nullptr;
    NotifyListenerCollection *canvas_render_ = nullptr;
    AudioRender *audio_render_ = nullptr;
    NotifyListenerCollection *seek_synchronizer_ = nullptr;
    InputStreamCompositeSetting *composite_setting_ = nullptr;

    InputStage video_input_;
    InputStage audio_input_;
    StageCount decoded_video_;
    StageCount decoded_audio_;
    std::atomic<int32_t> decoded_video_taken_{0};
    StageCount transformed_audio_;
    std::atomic<int32_t> transformed_audio_taken_{0};

    std::atomic<bool> audio_device_failed_{false};
    std::atomic<int> strategy_{VOD_SINGLE};
    std::atomic<bool> buffering_{true};
    // Detector thread only.
    int tick_count_ = 0;

    // Guards what follows and every report.
    std::mutex decision_mutex_;
    BufferingSetting *setting_ = nullptr;
    bool low_ = false;
    int64_t low_duration_ms_ = 0;
    int64_t last_low_tick_ms_ = 0;
    int64_t live_window_start_ms_ = 0;
    int64_t live_window_elapsed_ms_ = 0;

    TaskRunner detect_task_{[this] { return detect_pass(); }};
};

}  // namespace ZMedia
