/*
 * Measures captured PCM against what was expected: one function finds the shift at which two
 * recordings match best, another the strongest tone in one second of sound. Positions and lengths
 * are counted in frames and multiplied by the channel count to index the interleaved samples.
 */
#include "pcm_compare.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ZMedia::test {

// An odd last byte is dropped: 5 bytes give 2 samples.
std::vector<int16_t> bytes_to_s16(const std::vector<uint8_t> &bytes) {
    std::vector<int16_t> out(bytes.size() / 2);
    // An empty capture has no buffer at all: memcpy must not see its null pointer.
    if (!out.empty())
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

std::vector<int16_t> read_s16_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes_to_s16(bytes);
}

Correlation best_correlation(const std::vector<int16_t> &actual, long actual_from,
                             const std::vector<int16_t> &expected, long expected_from, int channels, long window,
                             long max_lag) {
    Correlation best;
    // Below any real correlation, so the first lag that fits is taken; -2 comes back when none
    // fits in expected.
    best.value = -2;
    const long n = window * channels;
    const long a0 = actual_from * channels;
    if (a0 < 0 || a0 + n > static_cast<long>(actual.size())) {
        return Correlation{};
    }
    double aa = 0;
    for (long i = 0; i < n; i++) {
        aa += static_cast<double>(actual[a0 + i]) * actual[a0 + i];
    }
    for (long lag = -max_lag; lag <= max_lag; lag++) {
        // With expected_from 1000 and lag 10, actual is compared with expected from frame 990: it
        // runs 10 frames behind.
        long e0 = (expected_from - lag) * channels;
        if (e0 < 0 || e0 + n > static_cast<long>(expected.size())) {
            continue;
        }
        double ae = 0, ee = 0;
        for (long i = 0; i < n; i++) {
            double e = expected[e0 + i];
            ae += actual[a0 + i] * e;
            ee += e * e;
        }
        // Silence on either side counts as 0, avoiding a division by zero.
        double c = aa > 0 && ee > 0 ? ae / std::sqrt(aa * ee) : 0;
        if (c > best.value) {
            best.value = c;
            best.lag = lag;
        }
    }
    return best;
}

double dominant_frequency(const std::vector<int16_t> &pcm, int channels, int rate, long from, int lo, int hi) {
    const long n = rate;
    if ((from + n) * channels > static_cast<long>(pcm.size())) {
        return 0;
    }
    // Below the zero power of silence, so silence returns lo.
    double best_power = -1;
    int best_freq = 0;
    for (int f = lo; f <= hi; f++) {
        // Goertzel over one second: 1 Hz bins.
        double w = 2 * M_PI * f / rate;
        double coeff = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (long i = 0; i < n; i++) {
            double s = pcm[(from + i) * channels] + coeff * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        // Squared magnitude of the bin, from the last two states alone.
        double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        if (power > best_power) {
            best_power = power;
            best_freq = f;
        }
    }
    return best_freq;
}

}  // namespace ZMedia::test
