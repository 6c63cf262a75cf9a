/*
 * Writes integer PCM samples behind a 44-byte header whose sizes start at zero and are patched in
 * place as data grows. append() counts the bytes and calls sync(), which goes back to the start,
 * writes the header again and returns to the end. If the file could not be opened, file_ stays
 * null and appending or syncing does nothing.
 */
#include "wav_writer.h"

#include <cstring>

namespace ZMedia::standin::ohaudio {

namespace {

// Stores the lowest bytes first, whatever the host's byte order: 44100 is 0xAC44, so four bytes
// come out as 44 AC 00 00.
void put_le(uint8_t *out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

}  // namespace

WavWriter::WavWriter(const std::string &path, int32_t sample_rate, int32_t channels, int32_t bits_per_sample)
    : sample_rate_(sample_rate), channels_(channels), bits_per_sample_(bits_per_sample) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_) {
        write_header();
    }
}

WavWriter::~WavWriter() {
    if (file_) {
        sync();
        std::fclose(file_);
    }
}

bool WavWriter::matches(int32_t sample_rate, int32_t channels, int32_t bits_per_sample) const {
    return sample_rate == sample_rate_ && channels == channels_ && bits_per_sample == bits_per_sample_;
}

void WavWriter::append(const uint8_t *data, size_t size) {
    if (!file_ || size == 0) {
        return;
    }
    std::fwrite(data, 1, size, file_);
    data_bytes_ += static_cast<uint32_t>(size);
    // Bytes in one second of audio: 48000 Hz, 2 channels and 16 bits give 48000 * 2 * 16 / 8 =
    // 192000.
    const uint32_t second = static_cast<uint32_t>(sample_rate_ * channels_ * bits_per_sample_ / 8);
    if (data_bytes_ - synced_bytes_ >= second) {
        sync();
    }
}

void WavWriter::sync() {
    if (!file_) {
        return;
    }
    long end = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    write_header();
    // Back to the end, or the next append would overwrite samples from the start of the data.
    std::fseek(file_, end, SEEK_SET);
    std::fflush(file_);
    synced_bytes_ = data_bytes_;
}

void WavWriter::write_header() {
    uint8_t h[44];
    uint32_t block_align = static_cast<uint32_t>(channels_ * bits_per_sample_ / 8);
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes, so it is the other 36 header bytes plus
    // the data.
    put_le(h + 4, 36 + data_bytes_, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put_le(h + 16, 16, 4);
    put_le(h + 20, 1, 2);  // integer PCM
    put_le(h + 22, static_cast<uint32_t>(channels_), 2);
    put_le(h + 24, static_cast<uint32_t>(sample_rate_), 4);
    put_le(h + 28, static_cast<uint32_t>(sample_rate_) * block_align, 4);
    put_le(h + 32, block_align, 2);
    put_le(h + 34, static_cast<uint32_t>(bits_per_sample_), 2);
    std::memcpy(h + 36, "data", 4);
    put_le(h + 40, data_bytes_, 4);
    std::fwrite(h, 1, sizeof(h), file_);
}

}  // namespace ZMedia::standin::ohaudio
