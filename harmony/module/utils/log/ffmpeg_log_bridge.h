#pragma once

#include <cstdarg>

#include "common/log/base_log.h"

namespace ZMedia {

// FFmpeg's own log lines, which carry whole URLs with their tokens, go to a
// core logger instead of FFmpeg's default output, masked and at the matching
// level.
class FfmpegLogBridge {
public:
    // Routes every later FFmpeg line to `log` (borrowed; must outlive the
    // process's FFmpeg use); null restores FFmpeg's default output.
    static void install(BaseLog *log);

    static BaseLog::ZPlayer2LogLevel level_for(int av_level);

    // The av_log callback: collects a line's pieces per thread and hands the
    // finished line on.
    static void callback(void *avcl, int level, const char *fmt, va_list vl);
};

}  // namespace ZMedia
