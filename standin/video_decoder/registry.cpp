#include "registry.h"

#include "decoder.h"

namespace ZMedia::standin::vdec {

Registry &Registry::instance() {
    static Registry registry;
    return registry;
}

Settings Registry::settings() {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_;
}

void Registry::configure(const Settings &settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = settings;
}

std::optional<int32_t> Registry::failure(const char *function) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = failures_.find(function);
    if (it == failures_.end())
        return std::nullopt;
    return it->second;
}

void Registry::fail(const std::string &function, int32_t error) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_[function] = error;
}

bool Registry::input_pushed(int32_t *error_code) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++ledger_.inputs_pushed;
    if (error_at_input_ == 0 || ledger_.inputs_pushed != error_at_input_)
        return false;
    *error_code = error_code_;
    return true;
}

void Registry::raise_error_at(int64_t n, int32_t code) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_at_input_ = n;
    error_code_ = code;
}

bool Registry::inputs_withheld() { return withhold_; }

void Registry::withhold_inputs(bool on) {
    // Lock order: the registry, then a decoder; a decoder never calls in
    // here while holding its own lock.
    std::lock_guard<std::mutex> lock(mutex_);
    withhold_ = on;
    for (OH_AVCodec *codec : decoders_)
        codec->wake_callbacks();
}

void Registry::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = Settings{};
    failures_.clear();
    error_at_input_ = 0;
    error_code_ = 0;
    withhold_ = false;
    const int live = ledger_.live_decoders;
    ledger_ = Ledger{};
    ledger_.live_decoders = live;
}

void Registry::decoder_created(OH_AVCodec *codec) {
    std::lock_guard<std::mutex> lock(mutex_);
    decoders_.insert(codec);
    ++ledger_.live_decoders;
}

void Registry::decoder_destroyed(OH_AVCodec *codec) {
    std::lock_guard<std::mutex> lock(mutex_);
    decoders_.erase(codec);
    --ledger_.live_decoders;
}

void Registry::count_render() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++ledger_.renders;
}

void Registry::count_free() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++ledger_.frees;
}

void Registry::count_rejected() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++ledger_.rejected;
}

void Registry::add_codec_data(std::vector<uint8_t> bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    ledger_.codec_data.push_back(std::move(bytes));
}

Ledger Registry::ledger() {
    std::lock_guard<std::mutex> lock(mutex_);
    Ledger result = ledger_;
    result.outputs_held = 0;
    for (OH_AVCodec *codec : decoders_)
        result.outputs_held += codec->outputs_held();
    return result;
}

void configure(const Settings &settings) { Registry::instance().configure(settings); }
Settings settings() { return Registry::instance().settings(); }
void fail_call(const std::string &function, int32_t error) { Registry::instance().fail(function, error); }
void raise_error_at_input(int64_t n, int32_t code) { Registry::instance().raise_error_at(n, code); }
void withhold_inputs(bool on) { Registry::instance().withhold_inputs(on); }
void reset() { Registry::instance().reset(); }
Ledger ledger() { return Registry::instance().ledger(); }

}  // namespace ZMedia::standin::vdec
