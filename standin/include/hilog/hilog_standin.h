// Test controls of the system-log stand-in. Not part of the OS surface.
#pragma once

#include <string>
#include <vector>

#include "hilog/log.h"

namespace ZMedia::standin::hilog {

struct Line {
    LogType type = LOG_APP;
    LogLevel level = LOG_INFO;
    unsigned int domain = 0;
    std::string tag;
    std::string text;
};

// While capturing, lines are kept in memory instead of going to stderr.
void start_capture();
// Ends capturing and hands over what was kept.
std::vector<Line> stop_capture();
// What was kept so far, capture going on.
std::vector<Line> captured();

}  // namespace ZMedia::standin::hilog
