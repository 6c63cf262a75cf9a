#pragma once

#include "common/log/base_log.h"

namespace ZMedia {

// The tool's log output: lines go to standard error, no log file.
class ConsoleLog : public BaseLog {
public:
    explicit ConsoleLog(ZPlayer2LogLevel level) : BaseLog("", level, false) {}

protected:
    void printf_log_to_terminal(ZPlayer2LogLevel level, const char *line) override;
    bool create_log_root_dir(const std::string &dir) override { return false; }
    void remove_expired_local_log_files(const std::string &dir) override {}
    bool is_exist_log_root_dir(const std::string &dir) override { return false; }
};

}  // namespace ZMedia
