#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include <pthread.h>

namespace ZMedia {

// The logger of one player or media item. Formats a line, filters it by level,
// hands it to the platform's output and appends it to the log file when one is
// open. The platform fills the four pure operations.
class BaseLog {
public:
    enum ZPlayer2LogLevel : int32_t {
        LOG_LEVEL_ERROR = 1,
        LOG_LEVEL_WARNING = 2,
        LOG_LEVEL_DEBUG = 3,
        LOG_LEVEL_INFO = 4,
        LOG_LEVEL_VERBOSE = 5,
    };

    // Lines are cut to this many characters.
    static constexpr int MAX_LINE_LENGTH = 499;

    BaseLog(std::string log_root_dir, ZPlayer2LogLevel level, bool save_to_local_file);
    virtual ~BaseLog();

    BaseLog(const BaseLog &) = delete;
    BaseLog &operator=(const BaseLog &) = delete;

    // Prepares "<root>/log" and opens a new log file in it; nothing when
    // saving is off.
    void init();

    void set_log_level(ZPlayer2LogLevel level);
    ZPlayer2LogLevel get_log_level() const;

    static const char *get_log_level_str(ZPlayer2LogLevel level);

    // A fixed message, printed literally; reaches the file only for levels 1 to 3.
    void log(ZPlayer2LogLevel level, const char *message);

    // A printf line prefixed with time, level, thread id, file name and line.
    // The format attribute lets the compiler check every call site's values.
    void log_line(ZPlayer2LogLevel level, int thread_id, const char *file, int line,
                  const char *format, ...) __attribute__((format(printf, 6, 7)));

protected:
    virtual void printf_log_to_terminal(ZPlayer2LogLevel level, const char *line) = 0;
    virtual bool create_log_root_dir(const std::string &dir) = 0;
    virtual void remove_expired_local_log_files(const std::string &dir) = 0;
    virtual bool is_exist_log_root_dir(const std::string &dir) = 0;

private:
    bool passes(ZPlayer2LogLevel level) const;
    void write_to_file(const char *line);

    // Read by every logging thread while the player may change it.
    std::atomic<int32_t> log_level_;
    FILE *log_file_ = nullptr;
    const std::string log_root_dir_;
    std::mutex file_mutex_;
    const bool save_to_local_file_;
};

}  // namespace ZMedia

// Logs through `logger` (a BaseLog*, may be null) with the calling thread and source position.
#define ZLOG(logger, level, ...)                                                               \
    do {                                                                                       \
        ::ZMedia::BaseLog *zlog_logger_ = (logger);                                            \
        if (zlog_logger_)                                                                      \
            zlog_logger_->log_line(::ZMedia::BaseLog::level, static_cast<int>(pthread_self()), \
                                   __FILE__, __LINE__, __VA_ARGS__);                           \
    } while (0)
