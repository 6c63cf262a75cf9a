/*
 * Holds the shared state behind the builder calls, the renderers and the test controls, with one
 * mutex over all of it. Builders ask it for injected failures, and renderers enter themselves on
 * construction and leave on release. In between, each finished period comes in through record,
 * which updates that renderer's capture and, if a path is set, the WAV file common to all
 * renderers. The mutex may be held while a renderer's own mutex is taken, as pump does, so a
 * renderer must let go of its mutex before calling in here.
 */
#include "registry.h"

#include <algorithm>
#include <cstdlib>

#include "renderer.h"

namespace ZMedia::standin::ohaudio {

namespace {

// Runs at construction and again on each reset, so a change to the environment variable takes
// effect at the next reset.
Settings default_settings() {
    Settings s;
    if (const char *wav = std::getenv("ZM_OHAUDIO_WAV")) {
        s.wav_path = wav;
    }
    return s;
}

// A format change mid-session starts a new file beside the first: name-1.wav, ...
std::string numbered_path(const std::string &path, int n) {
    if (n == 0) {
        return path;
    }
    // The dot counts as an extension only after the last slash. With n = 1, out/a.wav becomes
    // out/a-1.wav, while out.d/a has its dot in the directory part and becomes out.d/a-1.
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + "-" + std::to_string(n);
    }
    return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

}  // namespace

int bytes_per_sample(OH_AudioStream_SampleFormat format) {
    switch (format) {
        case AUDIOSTREAM_SAMPLE_U8: return 1;
        case AUDIOSTREAM_SAMPLE_S16LE: return 2;
        case AUDIOSTREAM_SAMPLE_S24LE: return 3;
        case AUDIOSTREAM_SAMPLE_S32LE: return 4;
    }
    // Reached for a value outside the enumerators above; buffer sizes computed from it come out as
    // zero.
    return 0;
}

// Built on first use; the language guarantees that threads racing here get one fully constructed
// instance.
Registry &Registry::instance() {
    static Registry registry;
    return registry;
}

Registry::Registry() : settings_(default_settings()) {}

Settings Registry::settings() {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_;
}

void Registry::configure(const Settings &settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = settings;
}

// A failure is read, not consumed, so it repeats until it is overwritten or cleared.
OH_AudioStream_Result Registry::injected(BuilderStep step) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = failures_.find(step);
    return it == failures_.end() ? AUDIOSTREAM_SUCCESS : it->second;
}

void Registry::inject(BuilderStep step, OH_AudioStream_Result result) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_[step] = result;
}

// Builders and renderers are left counted because they still exist. A renderer that lives through
// a reset goes on filling its own capture, but captures no longer lists it. With the file count
// back at 0, the next WAV file gets the plain name again.
void Registry::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = default_settings();
    failures_.clear();
    captures_.clear();
    wav_.reset();
    wav_path_.clear();
    wav_files_ = 0;
}

void Registry::builder_created() {
    std::lock_guard<std::mutex> lock(mutex_);
    builders_++;
}

void Registry::builder_destroyed() {
    std::lock_guard<std::mutex> lock(mutex_);
    builders_--;
}

int Registry::live_builders() {
    std::lock_guard<std::mutex> lock(mutex_);
    return builders_;
}

// The record is shared: the renderer writes to it through record, and the registry's reference
// keeps it readable after the renderer is gone.
std::shared_ptr<Capture> Registry::renderer_created(OH_AudioRenderer *renderer, int32_t rate, int32_t channels,
                                                    OH_AudioStream_SampleFormat format) {
    auto capture = std::make_shared<Capture>();
    capture->sample_rate = rate;
    capture->channels = channels;
    capture->format = format;
    std::lock_guard<std::mutex> lock(mutex_);
    captures_.push_back(capture);
    renderers_.push_back(renderer);
    return capture;
}

void Registry::renderer_released(OH_AudioRenderer *renderer) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the raw pointer goes; the capture stays listed. A pointer that is not in the list is
    // ignored.
    renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), renderer), renderers_.end());
    if (wav_) {
        wav_->sync();
    }
}

int Registry::live_renderers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(renderers_.size());
}

OH_AudioRenderer *Registry::last_renderer() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Renderers are appended as they are created, so the back is the newest one alive: after A, B
    // and C, releasing C makes this B.
    return renderers_.empty() ? nullptr : renderers_.back();
}

bool Registry::pump(OH_AudioRenderer *renderer) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The pointer is compared, not followed, until it is found in the list. Lookup and claim
        // share one hold of the lock, so the renderer cannot leave the list between them. The lock
        // must be gone before the callback runs, because the end of the period calls record, which
        // takes it again.
        if (std::find(renderers_.begin(), renderers_.end(), renderer) == renderers_.end() ||
            !renderer->claim_pump()) {
            return false;
        }
    }
    // Claimed: a release now waits for this callback before it deletes the renderer.
    renderer->run_claimed_pump();
    return true;
}

void Registry::record(Capture &capture, const Settings &settings, const uint8_t *data, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    capture.callbacks++;
    capture.played_bytes += static_cast<int64_t>(size);
    if (settings.capture_to_memory) {
        capture.bytes.insert(capture.bytes.end(), data, data + size);
    }
    if (settings.wav_path.empty()) {
        return;
    }
    int bits = bytes_per_sample(capture.format) * 8;
    // A change of path or format opens a new file. If 48000 Hz audio is followed by 44100 Hz and
    // then 48000 Hz again, the files are name.wav, name-1.wav and name-2.wav; the first is not
    // resumed. A new path starts again at the plain name.
    if (!wav_ || wav_path_ != settings.wav_path || !wav_->matches(capture.sample_rate, capture.channels, bits)) {
        if (wav_path_ != settings.wav_path) {
            wav_files_ = 0;
        }
        wav_ = std::make_unique<WavWriter>(numbered_path(settings.wav_path, wav_files_++), capture.sample_rate,
                                           capture.channels, bits);
        wav_path_ = settings.wav_path;
    }
    wav_->append(data, size);
}

void Registry::sync_wav() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (wav_) {
        wav_->sync();
    }
}

// Returns deep copies made under the lock, so the caller can read them while renderers keep
// playing.
std::vector<Capture> Registry::captures() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Capture> out;
    out.reserve(captures_.size());
    for (auto &c : captures_) {
        out.push_back(*c);
    }
    return out;
}

}  // namespace ZMedia::standin::ohaudio
