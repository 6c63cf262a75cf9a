#pragma once

namespace ZMedia {

// Positions are media time; waits, latencies and elapsed times are real time.
// At a speed other than 1 media time passes faster or slower than real time.
long media_ms_for_real(long real_ms, float speed);
long real_ms_for_media(long media_ms, float speed);

}  // namespace ZMedia
