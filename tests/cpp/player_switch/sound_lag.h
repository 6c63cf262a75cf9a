#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZMedia::test {

// The sound of a file's audio stream, decoded and converted to interleaved
// 16-bit samples at `sample_rate` with `channels`; empty on failure.
std::vector<int16_t> decode_reference(const std::string &file, int sample_rate, int channels);

// The fixtures' sound: a sine whose frequency rises from `start_hz` by `hz_per_second`.
struct Sweep {
    double start_hz;
    double hz_per_second;
};

// Where in the reference each 50 ms window of the played sound (taken every
// `step_ms`, from a little after the first loud one on) was found, as the lag in ms between
// the reference and the played position. The first window is looked for near
// where the sweep's frequency puts it, the next ones near the last lag; a
// window found nowhere ends the list.
std::vector<double> sound_lags(const std::vector<int16_t> &played, const std::vector<int16_t> &reference,
                               int sample_rate, int channels, const Sweep &sweep, int step_ms);

}  // namespace ZMedia::test
