// Test controls of the audio renderer stand-in: what it captured, failures to
// inject, a manual pump and raising OS events. Not part of the OS surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ohaudio/native_audiorenderer.h"
#include "ohaudio/native_audiostreambuilder.h"

namespace ZMedia::standin::ohaudio {

struct Settings {
    int period_ms = 20;             // one write callback per period
    int device_buffer_periods = 2;  // frames written but not yet heard
    bool manual_pump = false;       // no thread: pump() drives each callback
    // Keep every played byte in Capture::bytes; off unless a test asks,
    // so a long play stays in bounded memory.
    bool capture_to_memory = false;
    std::string wav_path;           // write what was played to this WAV file as it plays
};

// Applies to renderers generated afterwards. The WAV path starts from the
// ZM_OHAUDIO_WAV environment variable.
void configure(const Settings &settings);
Settings settings();

enum class BuilderStep {
    CREATE,
    SET_SAMPLING_RATE,
    SET_CHANNEL_COUNT,
    SET_SAMPLE_FORMAT,
    SET_ENCODING_TYPE,
    SET_RENDERER_INFO,
    SET_RENDERER_INTERRUPT_MODE,
    SET_RENDERER_CALLBACK,
    GENERATE_RENDERER,
};
// The step answers `result` until reset().
void fail_step(BuilderStep step, OH_AudioStream_Result result);

// What one renderer played, after volume, in the order renderers were made.
struct Capture {
    int32_t sample_rate = 0;
    int32_t channels = 0;
    OH_AudioStream_SampleFormat format = AUDIOSTREAM_SAMPLE_S16LE;
    std::vector<uint8_t> bytes;  // only with capture_to_memory
    int64_t played_bytes = 0;    // counted always
    int64_t callbacks = 0;
};
std::vector<Capture> captures();

// Builders and renderers not yet destroyed or released.
int live_builders();
int live_renderers();
// The renderer generated last and not released, or null.
OH_AudioRenderer *last_renderer();

// Manual pump mode: runs one write callback on the calling thread when the
// renderer is running; false otherwise, also for one already released (a
// pointer from last_renderer() may be released meanwhile by another thread).
bool pump(OH_AudioRenderer *renderer);

// Calls the renderer's interrupt callback on the calling thread.
void raise_interrupt(OH_AudioRenderer *renderer, OH_AudioInterrupt_ForceType type, OH_AudioInterrupt_Hint hint);

// Default settings, no failures, captures cleared. Renderers still alive keep
// running with the settings they were made with.
void reset();

}  // namespace ZMedia::standin::ohaudio
