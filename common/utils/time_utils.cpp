/*
 * Reads the wall clock once per call and turns it into local-time text or a millisecond count. As
 * wall-clock time, it can jump when the system clock is set.
 */
#include "common/utils/time_utils.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>

namespace ZMedia {

namespace {

std::string format_local(const timeval &now, const char *format, bool with_ms) {
    time_t seconds = now.tv_sec;
    struct tm local {};
    localtime_r(&seconds, &local);
    char text[64];
    size_t length = std::strftime(text, sizeof(text), format, &local);
    // The suffix overwrites the terminator that strftime() left at text[length]; 45678
    // microseconds become ".045".
    if (with_ms)
        std::snprintf(text + length, sizeof(text) - length, ".%03d",
                      static_cast<int>((now.tv_usec / 1000) % 1000));
    return text;
}

timeval now_tv() {
    timeval now {};
    gettimeofday(&now, nullptr);
    return now;
}

}  // namespace

std::string TimeUtils::get_current_time_str(bool with_ms) {
    return format_local(now_tv(), "%Y-%m-%d %H:%M:%S", with_ms);
}

std::string TimeUtils::get_current_day_str() { return format_local(now_tv(), "%Y-%m-%d", false); }

long TimeUtils::get_current_timestamp() {
    timeval now = now_tv();
    // 5 s and 45678 us give 5045.
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

}  // namespace ZMedia
