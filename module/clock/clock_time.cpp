/*
 * Turns FFmpeg's relative microsecond clock into whole milliseconds: 1999 gives 1.
 */
#include "module/clock/clock_time.h"

extern "C" {
#include <libavutil/time.h>
}

namespace ZMedia {

long monotonic_clock_ms() {
    return static_cast<long>(static_cast<double>(av_gettime_relative()) / 1000.0);
}

}  // namespace ZMedia
