// The renderer stand-in: pulls one period of audio per callback at real-time
// pace on its own thread (or when pumped), applies the volume and captures it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ohaudio/ohaudio_standin.h"

struct OH_AudioRendererStruct {
public:
    struct Format {
        int32_t sample_rate;
        int32_t channels;
        OH_AudioStream_SampleFormat sample_format;
    };
    OH_AudioRendererStruct(const Format &format, const OH_AudioRenderer_Callbacks &callbacks, void *user_data,
                           const ZMedia::standin::ohaudio::Settings &settings);
    ~OH_AudioRendererStruct();
    OH_AudioRendererStruct(const OH_AudioRendererStruct &) = delete;
    OH_AudioRendererStruct &operator=(const OH_AudioRendererStruct &) = delete;

    OH_AudioStream_Result start();
    OH_AudioStream_Result pause();
    OH_AudioStream_Result stop();
    OH_AudioStream_Result flush();
    // Stops and joins the thread; the caller deletes the renderer afterwards.
    // Refused from inside a callback of this renderer.
    OH_AudioStream_Result shut_down();
    void timestamp(int64_t *frame_position, int64_t *timestamp_ns);
    OH_AudioStream_Result set_volume(float volume);
    float volume();
    // Marks a pumped callback in flight; false when one may not run now. The
    // registry claims under its lock, so a renderer being released is never pumped.
    bool claim_pump();
    // Runs the claimed callback on the calling thread.
    void run_claimed_pump();
    void raise_interrupt(OH_AudioInterrupt_ForceType type, OH_AudioInterrupt_Hint hint);

private:
    enum class State { PREPARED, RUNNING, PAUSED, STOPPED, RELEASED };
    using Clock = std::chrono::steady_clock;

    void thread_loop();
    // Runs one callback; called with the lock held, releases it meanwhile.
    void run_period(std::unique_lock<std::mutex> &lock);
    void apply_volume(float volume);
    // Waits until no callback is in flight, unless called from inside one.
    void wait_idle(std::unique_lock<std::mutex> &lock);
    void restart_timeline();
    int64_t elapsed_ns() const;

    const Format format_;
    const OH_AudioRenderer_Callbacks callbacks_;
    void *const user_data_;
    const ZMedia::standin::ohaudio::Settings settings_;
    const int64_t period_frames_;
    std::shared_ptr<ZMedia::standin::ohaudio::Capture> capture_;
    std::vector<uint8_t> buffer_;

    std::mutex mutex_;
    std::condition_variable cv_;
    State state_ = State::PREPARED;
    uint64_t run_generation_ = 0;
    bool in_callback_ = false;
    std::thread::id callback_thread_;
    float volume_ = 1.0f;
    // Timeline of what was heard, restarted on flush and stop.
    int64_t frames_written_ = 0;
    int64_t elapsed_before_ns_ = 0;
    Clock::time_point running_since_;
    int64_t pumped_periods_ = 0;
    std::thread thread_;
};
