#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZMedia {

// Parses the bytes as SubRip, builds a pool of the cues and checks what the
// subtitle path relies on: every cue starts no later than it ends, holds no
// line break, the pool is in start order and numbered 0..n-1, and every
// lookup at each cue boundary and one millisecond either side answers what a
// scan of all cues answers, whatever cue was shown before. Returns "" or what
// broke.
std::string check_srt_invariants(const uint8_t *data, size_t size);

}  // namespace ZMedia
