/*
 * Formats each system-log call printf-style, then either keeps it in memory or writes it to
 * stderr, depending on a capture flag. Starting a capture drops what was kept before; stopping
 * hands the lines over and sends later ones to stderr again. Flag and list are shared by all
 * threads under one mutex, while the formatting is done before the lock is taken.
 */
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "hilog/hilog_standin.h"

namespace ZMedia::standin::hilog {

namespace {

std::mutex &capture_mutex() {
    static std::mutex mutex;
    return mutex;
}

// Guarded by capture_mutex().
bool capturing = false;
// Returns a reference to the shared list, so the caller must hold capture_mutex() for as long as
// it uses it.
std::vector<Line> &kept_lines() {
    static std::vector<Line> lines;
    return lines;
}

const char *level_letter(LogLevel level) {
    switch (level) {
    case LOG_DEBUG: return "D";
    case LOG_INFO: return "I";
    case LOG_WARN: return "W";
    case LOG_ERROR: return "E";
    case LOG_FATAL: return "F";
    }
    return "?";
}

// The format without the log service's "{public}" markers.
std::string plain_format(const char *fmt) {
    static const std::string marker = "{public}";
    std::string out = fmt ? fmt : "";
    // The search resumes at the same position because erasing moves the following text there, so
    // "{public}{public}" loses both markers.
    for (size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at))
        out.erase(at, marker.size());
    return out;
}

}  // namespace

void start_capture() {
    std::lock_guard<std::mutex> lock(capture_mutex());
    capturing = true;
    kept_lines().clear();
}

std::vector<Line> stop_capture() {
    std::lock_guard<std::mutex> lock(capture_mutex());
    capturing = false;
    std::vector<Line> lines;
    lines.swap(kept_lines());
    return lines;
}

std::vector<Line> captured() {
    std::lock_guard<std::mutex> lock(capture_mutex());
    return kept_lines();
}

}  // namespace ZMedia::standin::hilog

using namespace ZMedia::standin::hilog;

extern "C" int OH_LOG_Print(LogType type, LogLevel level, unsigned int domain, const char *tag,
                            const char *fmt, ...) {
    std::string format = plain_format(fmt);
    va_list args;
    va_start(args, fmt);
    // The first pass only measures the text. It uses up the va_list it is given, so it works on a
    // copy and args stays unread for the second pass.
    va_list sizing;
    va_copy(sizing, args);
    int length = std::vsnprintf(nullptr, 0, format.c_str(), sizing);
    va_end(sizing);
    std::string text(length > 0 ? length : 0, '\0');
    // The extra byte in the size is for the terminator, which lands on the string's own. A
    // negative length, meaning a formatting error, leaves the text empty and is still returned.
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format.c_str(), args);
    va_end(args);

    std::lock_guard<std::mutex> lock(capture_mutex());
    if (capturing) {
        kept_lines().push_back(Line{type, level, domain, tag ? tag : "", text});
        return length;
    }
    // One write per line, so lines of different threads never interleave.
    std::string line = std::string(level_letter(level)) + " " + (tag ? tag : "") + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return length;
}
