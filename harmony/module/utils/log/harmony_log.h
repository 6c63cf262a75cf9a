#pragma once

#include <ctime>
#include <string>

#include "common/log/base_log.h"
#include "hilog/log.h"

namespace ZMedia {

// The logger of a player or media item on the phone: lines go to the system
// log, the log directory is made and cleaned with plain libc calls.
class HarmonyLog : public BaseLog {
public:
    HarmonyLog(std::string local_dir, ZPlayer2LogLevel level, bool file_logging);

    static LogLevel log_level_to_harmony_log_level(int level);

    // Removes what the logger's init makes there and is over ten days old at
    // `now`: regular files named "YYYY-MM-DD-<digits>.txt" of a real date.
    static void remove_expired_log_files(const std::string &dir, std::time_t now);

protected:
    void printf_log_to_terminal(ZPlayer2LogLevel level, const char *line) override;
    bool create_log_root_dir(const std::string &path) override;
    void remove_expired_local_log_files(const std::string &dir) override;
    bool is_exist_log_root_dir(const std::string &path) override;

private:
    // Only an absolute local directory gets a log directory: an empty one
    // would put it at the root, a relative one wherever the process runs.
    const bool local_dir_usable_;
};

}  // namespace ZMedia
