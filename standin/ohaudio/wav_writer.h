// A PCM WAV file written as it plays, through the stream's own bounded
// buffer. It stays valid: the header sizes are rewritten on sync(), after
// every second of audio and when the writer goes away.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace ZMedia::standin::ohaudio {

class WavWriter {
public:
    WavWriter(const std::string &path, int32_t sample_rate, int32_t channels, int32_t bits_per_sample);
    ~WavWriter();
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    bool is_open() const { return file_ != nullptr; }
    bool matches(int32_t sample_rate, int32_t channels, int32_t bits_per_sample) const;
    void append(const uint8_t *data, size_t size);
    void sync();

private:
    void write_header();

    std::FILE *file_ = nullptr;
    int32_t sample_rate_;
    int32_t channels_;
    int32_t bits_per_sample_;
    uint32_t data_bytes_ = 0;
    uint32_t synced_bytes_ = 0;
};

}  // namespace ZMedia::standin::ohaudio
