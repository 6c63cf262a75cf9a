/*
 * Scales by the speed and cuts off fractions: 100 real ms at speed 1.5 are 150 media ms.
 */
#include "module/clock/media_time.h"

namespace ZMedia {

long media_ms_for_real(long real_ms, float speed) {
    return static_cast<long>(static_cast<float>(real_ms) * speed);
}

long real_ms_for_media(long media_ms, float speed) {
    return static_cast<long>(static_cast<float>(media_ms) / speed);
}

}  // namespace ZMedia
