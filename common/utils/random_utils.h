#pragma once

namespace ZMedia {

class RandomUtils {
public:
    // A non-negative 63-bit random number from /dev/urandom.
    static long get_random_int64_t();
};

}  // namespace ZMedia
