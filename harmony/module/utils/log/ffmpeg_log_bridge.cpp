/*
 * Gathers FFmpeg's log output into whole lines and passes them to one process-wide logger. FFmpeg
 * may write a line in several calls, so callback appends each piece to a buffer of the calling
 * thread, and hand_on empties it once the line is complete.
 */
#include "harmony/module/utils/log/ffmpeg_log_bridge.h"

#include <atomic>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "common/log/url_mask.h"

namespace ZMedia {

namespace {

std::atomic<BaseLog *> bridge_log{nullptr};

// A line longer than this is handed on in parts.
constexpr size_t MAX_PENDING = 2048;

struct PendingLine {
    std::string text;
    int level = AV_LOG_INFO;
    int print_prefix = 1;
};

// One per thread, so lines written at the same time don't mix and need no lock.
thread_local PendingLine pending;

void hand_on(BaseLog *log, PendingLine &line) {
    while (!line.text.empty() && (line.text.back() == '\n' || line.text.back() == '\r'))
        line.text.pop_back();
    if (!line.text.empty())
        log->log(FfmpegLogBridge::level_for(line.level), mask_urls_in_text(line.text).c_str());
    line.text.clear();
}

}  // namespace

void FfmpegLogBridge::install(BaseLog *log) {
    // Stored before the callback is set, so the first call already finds the logger.
    bridge_log.store(log);
    av_log_set_callback(log ? &FfmpegLogBridge::callback : &av_log_default_callback);
}

// FFmpeg's numbers fall as severity rises, so AV_LOG_FATAL (8) also passes the first test and
// becomes an error.
BaseLog::ZPlayer2LogLevel FfmpegLogBridge::level_for(int av_level) {
    if (av_level <= AV_LOG_ERROR)
        return BaseLog::LOG_LEVEL_ERROR;
    if (av_level <= AV_LOG_WARNING)
        return BaseLog::LOG_LEVEL_WARNING;
    if (av_level <= AV_LOG_INFO)
        return BaseLog::LOG_LEVEL_INFO;
    if (av_level <= AV_LOG_VERBOSE)
        return BaseLog::LOG_LEVEL_VERBOSE;
    return BaseLog::LOG_LEVEL_DEBUG;
}

void FfmpegLogBridge::callback(void *avcl, int level, const char *fmt, va_list vl) {
    BaseLog *log = bridge_log.load();
    if (!log || level > av_log_get_level())
        return;
    char piece[1024];
    av_log_format_line2(avcl, level, fmt, vl, piece, sizeof(piece), &pending.print_prefix);
    // The first piece sets the level for the whole line.
    if (pending.text.empty())
        pending.level = level;
    pending.text += piece;
    // FFmpeg sets print_prefix again once a piece ends in a newline, which marks the line as
    // complete.
    if (pending.print_prefix || pending.text.size() >= MAX_PENDING)
        hand_on(log, pending);
}

}  // namespace ZMedia
