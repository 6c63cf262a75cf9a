/*
 * Plays audio without a device by asking the write callback for one period at a time, either from
 * a paced thread or, with manual_pump set, once per pump. Both routes meet in run_period, which
 * clears the buffer, calls the callback, applies the volume and hands the bytes to the registry.
 * State changes are made under mutex_ and announced on cv_, which the thread waits on between
 * periods. The mutex is released around the callback and around calls to the registry;
 * in_callback_ marks that span, so stop and shut_down can wait for it to end.
 */
#include "renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "registry.h"

using ZMedia::standin::ohaudio::Registry;
using ZMedia::standin::ohaudio::bytes_per_sample;

namespace {

// Computed in double because a float cannot hold every 32-bit sample exactly. Halves round away
// from zero, so -3 at volume 0.5 gives -2. The clamp comes before the narrowing cast, so the
// result always fits the sample width given by lo and hi.
int32_t scale(int64_t value, float volume, int64_t lo, int64_t hi) {
    return static_cast<int32_t>(std::clamp<int64_t>(std::llround(value * static_cast<double>(volume)), lo, hi));
}

}  // namespace

OH_AudioRendererStruct::OH_AudioRendererStruct(const Format &format, const OH_AudioRenderer_Callbacks &callbacks,
                                               void *user_data, const ZMedia::standin::ohaudio::Settings &settings)
    : format_(format),
      callbacks_(callbacks),
      user_data_(user_data),
      settings_(settings),
      period_frames_(std::max<int64_t>(1, static_cast<int64_t>(format.sample_rate) * settings.period_ms / 1000)) {
    // One period of interleaved samples. At 48000 Hz with a 10 ms period that is 480 frames, and
    // in 16-bit stereo 480 * 2 * 2 = 1920 bytes. The frame count is at least 1, even for a period
    // too short to hold one.
    buffer_.resize(static_cast<size_t>(period_frames_ * format.channels * bytes_per_sample(format.sample_format)));
    capture_ = Registry::instance().renderer_created(this, format.sample_rate, format.channels, format.sample_format);
    // Started last, because the loop uses the buffer and the capture set up above.
    if (!settings_.manual_pump) {
        thread_ = std::thread(&OH_AudioRendererStruct::thread_loop, this);
    }
}

OH_AudioRendererStruct::~OH_AudioRendererStruct() {
    shut_down();
}

// A call from inside the callback is refused, since it would wait for itself to finish. A repeated
// call returns success without doing anything, so the destructor may follow an explicit release.
OH_AudioStream_Result OH_AudioRendererStruct::shut_down() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (in_callback_ && callback_thread_ == std::this_thread::get_id()) {
            return AUDIOSTREAM_ERROR_ILLEGAL_STATE;
        }
        if (state_ == State::RELEASED) {
            return AUDIOSTREAM_SUCCESS;
        }
        // Set before the wait, so no new period or pump can begin once the current one has ended.
        state_ = State::RELEASED;
        cv_.notify_all();
        wait_idle(lock);
    }
    // Joined without the mutex, which the thread needs in order to wake, see RELEASED and return.
    if (thread_.joinable()) {
        thread_.join();
    }
    Registry::instance().renderer_released(this);
    return AUDIOSTREAM_SUCCESS;
}

OH_AudioStream_Result OH_AudioRendererStruct::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::RELEASED) {
        return AUDIOSTREAM_ERROR_ILLEGAL_STATE;
    }
    // Starting a running renderer changes nothing. After a pause, the time already played stays in
    // elapsed_before_ns_ and only the new run is measured from now.
    if (state_ != State::RUNNING) {
        state_ = State::RUNNING;
        // Tells the thread that this is a new run. A pause and a start can both happen before it
        // wakes, and the state alone would then look as if it had never changed.
        run_generation_++;
        running_since_ = Clock::now();
        cv_.notify_all();
    }
    return AUDIOSTREAM_SUCCESS;
}

OH_AudioStream_Result OH_AudioRendererStruct::pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::RUNNING) {
        return AUDIOSTREAM_ERROR_ILLEGAL_STATE;
    }
    // No wait for a callback in flight: it finishes, none follows.
    elapsed_before_ns_ = elapsed_ns();
    // Changed only after the elapsed time has been taken, because elapsed_ns counts the current
    // run only while the state is RUNNING.
    state_ = State::PAUSED;
    cv_.notify_all();
    return AUDIOSTREAM_SUCCESS;
}

// Unlike pause, this waits for a callback in flight, unless it is called from that callback, and
// it sets the position back to zero.
OH_AudioStream_Result OH_AudioRendererStruct::stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ != State::RUNNING && state_ != State::PAUSED) {
        return AUDIOSTREAM_ERROR_ILLEGAL_STATE;
    }
    state_ = State::STOPPED;
    cv_.notify_all();
    wait_idle(lock);
    restart_timeline();
    // The registry's lock is taken before ours (pump), never inside it.
    lock.unlock();
    Registry::instance().sync_wav();
    return AUDIOSTREAM_SUCCESS;
}

OH_AudioStream_Result OH_AudioRendererStruct::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::RELEASED) {
        return AUDIOSTREAM_ERROR_ILLEGAL_STATE;
    }
    restart_timeline();
    return AUDIOSTREAM_SUCCESS;
}

// The caller holds mutex_. The state is left alone, so a flush while running carries on from
// position zero.
void OH_AudioRendererStruct::restart_timeline() {
    frames_written_ = 0;
    elapsed_before_ns_ = 0;
    pumped_periods_ = 0;
    running_since_ = Clock::now();
}

// The caller holds mutex_, as the state and the counters are read together.
int64_t OH_AudioRendererStruct::elapsed_ns() const {
    if (settings_.manual_pump) {
        // Pumped time: each callback stands for one period.
        return pumped_periods_ * settings_.period_ms * 1000000LL;
    }
    int64_t running = state_ == State::RUNNING
                          ? std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - running_since_).count()
                          : 0;
    return elapsed_before_ns_ + running;
}

void OH_AudioRendererStruct::timestamp(int64_t *frame_position, int64_t *timestamp_ns) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The position is the smaller of what the clock allows and what has been written less the
    // device buffer. After one second at 48000 Hz with 48000 frames written and two buffered
    // periods of 480, that is min(48000, 47040) = 47040. Early on the second value is negative,
    // and 0 is reported instead.
    int64_t by_time = elapsed_ns() * format_.sample_rate / 1000000000LL;
    int64_t by_buffer = frames_written_ - settings_.device_buffer_periods * period_frames_;
    *frame_position = std::max<int64_t>(0, std::min(by_time, by_buffer));
    *timestamp_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

OH_AudioStream_Result OH_AudioRendererStruct::set_volume(float volume) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = volume;
    return AUDIOSTREAM_SUCCESS;
}

float OH_AudioRendererStruct::volume() {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

// The lock must be held on entry and is held again on return, but the wait releases it, so other
// calls may change the state in the meantime.
void OH_AudioRendererStruct::wait_idle(std::unique_lock<std::mutex> &lock) {
    if (in_callback_ && callback_thread_ == std::this_thread::get_id()) {
        return;  // asked from inside the callback: nothing to wait for
    }
    cv_.wait(lock, [this] { return !in_callback_; });
}

// The outer loop sleeps until the renderer runs or is released; the inner one plays a single run.
// Deadlines advance by whole periods from the start of the run, so the time spent in callbacks
// does not add up to drift.
void OH_AudioRendererStruct::thread_loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto period = std::chrono::milliseconds(settings_.period_ms);
    while (true) {
        cv_.wait(lock, [this] { return state_ == State::RUNNING || state_ == State::RELEASED; });
        if (state_ == State::RELEASED) {
            return;
        }
        uint64_t generation = run_generation_;
        auto deadline = Clock::now();
        while (state_ == State::RUNNING && generation == run_generation_) {
            run_period(lock);
            deadline += period;
            // A callback that overran by far does not make the next ones burst.
            auto now = Clock::now();
            // With a 10 ms period, a callback that ends up to 40 ms past its deadline is made up
            // for by periods run back to back. Beyond that the lost time is dropped and pacing
            // restarts from now.
            if (now > deadline + 4 * period) {
                deadline = now;
            }
            // A pause, stop, release or restart ends this wait early through the predicate.
            cv_.wait_until(lock, deadline,
                           [&] { return state_ != State::RUNNING || generation != run_generation_; });
        }
    }
}

// Called by the registry with its own lock held. Setting in_callback_ already here makes a release
// wait even if it comes between the claim and run_claimed_pump. A pump from inside the callback,
// or from a second thread during it, gets false.
bool OH_AudioRendererStruct::claim_pump() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!settings_.manual_pump || state_ != State::RUNNING || in_callback_) {
        return false;
    }
    in_callback_ = true;
    callback_thread_ = std::this_thread::get_id();
    return true;
}

void OH_AudioRendererStruct::run_claimed_pump() {
    std::unique_lock<std::mutex> lock(mutex_);
    run_period(lock);
    // Pumped time moves on after the callback, so a timestamp taken inside it does not yet include
    // this period. The lock is still held from run_period, so a waiting stop or release sees the
    // new count.
    pumped_periods_++;
}

// Entered and left with the lock held. The callback itself runs without it, so it can call back
// into the renderer, for instance to pause or change the volume.
void OH_AudioRendererStruct::run_period(std::unique_lock<std::mutex> &lock) {
    in_callback_ = true;
    callback_thread_ = std::this_thread::get_id();
    lock.unlock();
    // Stale bytes must not pass for audio when the callback writes less.
    std::memset(buffer_.data(), 0, buffer_.size());
    callbacks_.OH_AudioRenderer_OnWriteData(this, user_data_, buffer_.data(), static_cast<int32_t>(buffer_.size()));
    lock.lock();
    // Read after the callback, so a volume set inside it already applies to this period. The whole
    // period counts as written, however much the callback filled.
    float volume = volume_;
    frames_written_ += period_frames_;
    // Released again because record takes the registry's lock, which pump takes before this one;
    // holding both in the opposite order could deadlock.
    lock.unlock();
    apply_volume(volume);
    Registry::instance().record(*capture_, settings_, buffer_.data(), buffer_.size());
    lock.lock();
    in_callback_ = false;
    callback_thread_ = std::thread::id();
    cv_.notify_all();
}

void OH_AudioRendererStruct::apply_volume(float volume) {
    if (volume >= 1.0f) {
        return;
    }
    uint8_t *p = buffer_.data();
    size_t n = buffer_.size();
    switch (format_.sample_format) {
        case AUDIOSTREAM_SAMPLE_U8:
            for (size_t i = 0; i < n; i++) {
                // Unsigned samples are silent at 128, so they are scaled around that value: 228 at
                // volume 0.5 is 100 above it and becomes 128 + 50 = 178.
                p[i] = static_cast<uint8_t>(scale(static_cast<int64_t>(p[i]) - 128, volume, -128, 127) + 128);
            }
            break;
        case AUDIOSTREAM_SAMPLE_S16LE:
            for (size_t i = 0; i + 2 <= n; i += 2) {
                int16_t s;
                // Copied in and out because the byte buffer promises no alignment for wider types.
                std::memcpy(&s, p + i, 2);
                s = static_cast<int16_t>(scale(s, volume, INT16_MIN, INT16_MAX));
                std::memcpy(p + i, &s, 2);
            }
            break;
        case AUDIOSTREAM_SAMPLE_S24LE:
            for (size_t i = 0; i + 3 <= n; i += 3) {
                // The three bytes go into the top of a 32-bit word and are shifted back down,
                // which carries the sign along: FF FF FF becomes FFFFFF00 and then -1.
                int32_t s = static_cast<int32_t>(static_cast<uint32_t>(p[i]) << 8 | static_cast<uint32_t>(p[i + 1]) << 16 |
                                                 static_cast<uint32_t>(p[i + 2]) << 24) >> 8;
                s = scale(s, volume, -8388608, 8388607);
                p[i] = static_cast<uint8_t>(s);
                p[i + 1] = static_cast<uint8_t>(s >> 8);
                p[i + 2] = static_cast<uint8_t>(s >> 16);
            }
            break;
        case AUDIOSTREAM_SAMPLE_S32LE:
            for (size_t i = 0; i + 4 <= n; i += 4) {
                int32_t s;
                std::memcpy(&s, p + i, 4);
                s = scale(s, volume, INT32_MIN, INT32_MAX);
                std::memcpy(p + i, &s, 4);
            }
            break;
    }
}

// Runs the handler on the calling thread without mutex_, so the handler may call back into the
// renderer. The playback state is not changed here; any reaction is left to the handler.
void OH_AudioRendererStruct::raise_interrupt(OH_AudioInterrupt_ForceType type, OH_AudioInterrupt_Hint hint) {
    if (callbacks_.OH_AudioRenderer_OnInterruptEvent) {
        callbacks_.OH_AudioRenderer_OnInterruptEvent(this, user_data_, type, hint);
    }
}
