/*
 * Formats log lines into a fixed stack buffer, filters them by level, then passes them to the
 * platform's output and to an optional file. Lines reach a file only after init has opened one;
 * until then, or when opening fails, log_file_ is null and write_to_file does nothing. The level
 * is atomic and read without a lock, while file_mutex_ guards the file pointer and keeps lines
 * from different threads whole.
 */
#include "common/log/base_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>

#include "common/utils/random_utils.h"
#include "common/utils/time_utils.h"

namespace ZMedia {

namespace {

// The name of a source file from its last "/" (else "\") on, separator kept.
const char *source_file_name(const char *path) {
    if (!path)
        return "";
    if (const char *slash = std::strrchr(path, '/'))
        return slash;
    if (const char *backslash = std::strrchr(path, '\\'))
        return backslash;
    return path;
}

// Lines carry URLs: the file is readable by its owner only.
FILE *open_private_file(const std::string &path) {
    // The mode given here applies only when the file is created; fchmod below also sets it on a
    // file that already existed.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    ::fchmod(fd, 0600);
    FILE *file = ::fdopen(fd, "wb");
    // A failed fdopen leaves the descriptor with this function, so it must be closed here.
    if (!file)
        ::close(fd);
    return file;
}

}  // namespace

BaseLog::BaseLog(std::string log_root_dir, ZPlayer2LogLevel level, bool save_to_local_file)
    : log_level_(level), log_root_dir_(std::move(log_root_dir)),
      save_to_local_file_(save_to_local_file) {}

BaseLog::~BaseLog() {
    std::lock_guard<std::mutex> lock(file_mutex_);
    if (log_file_) {
        std::fclose(log_file_);
        log_file_ = nullptr;
    }
}

void BaseLog::init() {
    if (!save_to_local_file_)
        return;
    std::string dir = log_root_dir_ + "/log";
    if (!is_exist_log_root_dir(dir) && !create_log_root_dir(dir))
        return;
    remove_expired_local_log_files(dir);
    std::string path = dir + "/" + TimeUtils::get_current_day_str() + "-" +
                       std::to_string(RandomUtils::get_random_int64_t()) + ".txt";
    // Opened before the lock is taken, so logging threads wait only while the old file is closed
    // and the pointer exchanged.
    FILE *file = open_private_file(path);
    std::lock_guard<std::mutex> lock(file_mutex_);
    if (log_file_)
        std::fclose(log_file_);
    log_file_ = file;
}

void BaseLog::set_log_level(ZPlayer2LogLevel level) { log_level_.store(level); }

BaseLog::ZPlayer2LogLevel BaseLog::get_log_level() const {
    return static_cast<ZPlayer2LogLevel>(log_level_.load());
}

const char *BaseLog::get_log_level_str(ZPlayer2LogLevel level) {
    switch (level) {
    case LOG_LEVEL_ERROR: return "[error]";
    case LOG_LEVEL_WARNING: return "[warning]";
    case LOG_LEVEL_DEBUG: return "[debug]";
    case LOG_LEVEL_INFO: return "[info]";
    case LOG_LEVEL_VERBOSE: return "[verbose]";
    }
    return "";
}

// Smaller numbers are more severe: at level 3, errors (1) to debug (3) pass and info (4) is
// dropped.
bool BaseLog::passes(ZPlayer2LogLevel level) const {
    return static_cast<int32_t>(level) <= log_level_.load();
}

void BaseLog::write_to_file(const char *line) {
    std::lock_guard<std::mutex> lock(file_mutex_);
    if (!log_file_)
        return;
    std::fputs(line, log_file_);
    std::fputc('\n', log_file_);
    // Hands each line to the system at once, so lines already written survive a crash of the
    // process.
    std::fflush(log_file_);
}

void BaseLog::log(ZPlayer2LogLevel level, const char *message) {
    if (!passes(level))
        return;
    char line[MAX_LINE_LENGTH + 1];
    std::snprintf(line, sizeof(line), "%s %s %s", TimeUtils::get_current_time_str(true).c_str(),
                  get_log_level_str(level), message ? message : "");
    printf_log_to_terminal(level, line);
    if (level <= LOG_LEVEL_DEBUG)
        write_to_file(line);
}

void BaseLog::log_line(ZPlayer2LogLevel level, int thread_id, const char *file, int line,
                       const char *format, ...) {
    if (!passes(level))
        return;
    char text[MAX_LINE_LENGTH + 1];
    int prefix = std::snprintf(text, sizeof(text), "%s %s T%d %s L%d ",
                               TimeUtils::get_current_time_str(true).c_str(),
                               get_log_level_str(level), thread_id, source_file_name(file), line);
    // snprintf returns the length it wanted to write: with 500 bytes, a prefix of 499 or more has
    // filled the buffer, and the message is left out.
    if (prefix >= 0 && static_cast<size_t>(prefix) < sizeof(text) - 1) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text + prefix, sizeof(text) - prefix, format, args);
        va_end(args);
    }
    printf_log_to_terminal(level, text);
    // Unlike in log, levels 4 and 5 can reach the file here. The level is read again, so one
    // lowered since the first check can still keep the line out of the file.
    if (passes(level))
        write_to_file(text);
}

}  // namespace ZMedia
