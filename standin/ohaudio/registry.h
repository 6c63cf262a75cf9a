// Process-wide state of the audio stand-in: settings, injected failures, the
// captures of every renderer and the optional WAV file.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "ohaudio/ohaudio_standin.h"
#include "wav_writer.h"

namespace ZMedia::standin::ohaudio {

class Registry {
public:
    static Registry &instance();

    Settings settings();
    void configure(const Settings &settings);
    OH_AudioStream_Result injected(BuilderStep step);
    void inject(BuilderStep step, OH_AudioStream_Result result);
    void reset();

    void builder_created();
    void builder_destroyed();
    int live_builders();

    // A new renderer gets its own capture record.
    std::shared_ptr<Capture> renderer_created(OH_AudioRenderer *renderer, int32_t rate, int32_t channels,
                                              OH_AudioStream_SampleFormat format);
    void renderer_released(OH_AudioRenderer *renderer);
    int live_renderers();
    OH_AudioRenderer *last_renderer();
    // One callback of a renderer that is still alive; false otherwise.
    bool pump(OH_AudioRenderer *renderer);

    // What a renderer played in one period.
    void record(Capture &capture, const Settings &settings, const uint8_t *data, size_t size);
    void sync_wav();
    std::vector<Capture> captures();

private:
    Registry();

    std::mutex mutex_;
    Settings settings_;
    std::map<BuilderStep, OH_AudioStream_Result> failures_;
    std::vector<std::shared_ptr<Capture>> captures_;
    std::vector<OH_AudioRenderer *> renderers_;
    int builders_ = 0;
    std::unique_ptr<WavWriter> wav_;
    std::string wav_path_;
    int wav_files_ = 0;
};

int bytes_per_sample(OH_AudioStream_SampleFormat format);

}  // namespace ZMedia::standin::ohaudio
