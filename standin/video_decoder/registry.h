// Process-wide state of the video decoder stand-in: settings, injected
// faults, the live decoders and the buffer ledger.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "vdec_standin/video_decoder_standin.h"

namespace ZMedia::standin::vdec {

class Registry {
public:
    static Registry &instance();

    Settings settings();
    void configure(const Settings &settings);
    // The error a C function must answer, if one is injected.
    std::optional<int32_t> failure(const char *function);
    void fail(const std::string &function, int32_t error);
    // Counts a pushed input; true when it is the one that raises an error.
    bool input_pushed(int32_t *error_code);
    void raise_error_at(int64_t n, int32_t code);
    bool inputs_withheld();
    void withhold_inputs(bool on);
    void reset();

    void decoder_created(OH_AVCodec *codec);
    void decoder_destroyed(OH_AVCodec *codec);
    void count_render();
    void count_free();
    void count_rejected();
    void add_codec_data(std::vector<uint8_t> bytes);
    Ledger ledger();

private:
    Registry() = default;

    // Guarded by mutex_.
    std::mutex mutex_;
    Settings settings_;
    std::map<std::string, int32_t> failures_;
    int64_t error_at_input_ = 0;
    int32_t error_code_ = 0;
    std::set<OH_AVCodec *> decoders_;
    Ledger ledger_;

    // Read by callback threads under their own locks.
    std::atomic<bool> withhold_{false};
};

// Fails the calling C function when a fault is injected for it.
#define ZM_VDEC_FAIL_POINT(fallback)                                              \
    do {                                                                          \
        if (auto injected = ::ZMedia::standin::vdec::Registry::instance().failure(__func__)) \
            return fallback(*injected);                                           \
    } while (0)

}  // namespace ZMedia::standin::vdec
