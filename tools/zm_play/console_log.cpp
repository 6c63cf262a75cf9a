/*
 * Writes each log line to standard error, whatever its level.
 */
#include "console_log.h"

#include <cstdio>

namespace ZMedia {

void ConsoleLog::printf_log_to_terminal(ZPlayer2LogLevel level, const char *line) {
    std::fprintf(stderr, "%s\n", line);
}

}  // namespace ZMedia
