/*
 * Joins two 32-bit draws into one number, with the top bit of the high half cleared first.
 */
#include "common/utils/random_utils.h"

#include <cstdint>
#include <random>

namespace ZMedia {

long RandomUtils::get_random_int64_t() {
    std::random_device device("/dev/urandom");
    uint64_t high = static_cast<uint32_t>(device()) & 0x7fffffffu;
    uint64_t low = static_cast<uint32_t>(device());
    return static_cast<long>((high << 32) | low);
}

}  // namespace ZMedia
