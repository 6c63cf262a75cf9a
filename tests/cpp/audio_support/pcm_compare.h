#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZMedia::test {

std::vector<int16_t> read_s16_file(const std::string &path);
std::vector<int16_t> bytes_to_s16(const std::vector<uint8_t> &bytes);

struct Correlation {
    double value = 0;  // normalised, 1 for identical shape
    long lag = 0;      // frames `actual` is behind `expected`
};

// Best normalised cross-correlation of `window` frames of `actual` from
// `actual_from`, against `expected` from `expected_from` shifted by up to
// `max_lag` frames either way. Both interleaved with `channels`.
Correlation best_correlation(const std::vector<int16_t> &actual, long actual_from,
                             const std::vector<int16_t> &expected, long expected_from, int channels, long window,
                             long max_lag);

// The strongest frequency (1 Hz steps) between lo and hi of channel 0,
// over `frames` from `from` frames (0: one second); 0 when they are not there.
double dominant_frequency(const std::vector<int16_t> &pcm, int channels, int rate, long from, int lo, int hi,
                          long frames = 0);

}  // namespace ZMedia::test
