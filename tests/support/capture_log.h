/*
 * Keeps log lines in memory so that a test can read back what was logged. One mutex guards both
 * lists, so reading is possible while other threads log.
 */
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/log/base_log.h"

namespace ZMedia::test {

// A logger whose terminal is a list of lines; directories are real.
class CaptureLog : public BaseLog {
public:
    explicit CaptureLog(std::string root = "", ZPlayer2LogLevel level = LOG_LEVEL_VERBOSE,
                        bool save_to_local_file = false)
        : BaseLog(std::move(root), level, save_to_local_file) {}

    // Returns a copy made under the lock; a reference would let the list change while the test
    // walks it.
    std::vector<std::pair<ZPlayer2LogLevel, std::string>> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    std::vector<std::string> expired_dirs() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return expired_dirs_;
    }

protected:
    void printf_log_to_terminal(ZPlayer2LogLevel level, const char *line) override {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.emplace_back(level, line);
    }
    bool create_log_root_dir(const std::string &dir) override {
        std::error_code error;
        // False also when the directory already exists, and missing parents are not created. The
        // error argument keeps failures from throwing.
        return std::filesystem::create_directory(dir, error);
    }
    void remove_expired_local_log_files(const std::string &dir) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only notes the request; nothing is deleted.
        expired_dirs_.push_back(dir);
    }
    bool is_exist_log_root_dir(const std::string &dir) override {
        std::error_code error;
        return std::filesystem::is_directory(dir, error);
    }

private:
    // Mutable because the const getters lock it.
    mutable std::mutex mutex_;
    std::vector<std::pair<ZPlayer2LogLevel, std::string>> lines_;
    std::vector<std::string> expired_dirs_;
};

}  // namespace ZMedia::test
