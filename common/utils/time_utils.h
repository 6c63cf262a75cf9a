#pragma once

#include <string>

namespace ZMedia {

// Local-time texts for log lines and file names, and the wall-clock timestamp.
class TimeUtils {
public:
    // "%Y-%m-%d %H:%M:%S", with ".mmm" appended when with_ms is set.
    static std::string get_current_time_str(bool with_ms);
    // "%Y-%m-%d".
    static std::string get_current_day_str();
    // Milliseconds since the Unix epoch.
    static long get_current_timestamp();
};

}  // namespace ZMedia
