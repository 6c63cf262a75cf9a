/*
 * Sends log lines to the system log and looks after the directory of log files. The directory
 * hooks work only for an absolute local directory. Cleaning reads a file's age from the date in
 * its name, not from its timestamps, and skips names that don't match the pattern.
 */
#include "harmony/module/utils/log/harmony_log.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace ZMedia {

namespace {

constexpr unsigned int LOG_DOMAIN = 0;
constexpr const char *LOG_TAG = "ZMedia";
constexpr double EXPIRY_SECONDS = 10 * 24 * 3600;

// Checks characters by hand, since atoi would accept signs, blanks and trailing text. An empty
// range is refused.
bool all_digits(const char *text, size_t length) {
    if (length == 0)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// The local midnight a log file name "YYYY-MM-DD-<digits>.txt" was started on;
// false for every other name and for dates that do not exist.
bool log_file_day(const char *name, std::time_t *day) {
    size_t length = std::strlen(name);
    static const char EXTENSION[] = ".txt";
    const size_t extension = sizeof(EXTENSION) - 1;
    // Eleven characters of date and dashes, four of extension and at least one digit make 16; this
    // test also keeps the indexing within the name.
    if (length < 11 + extension + 1 || name[4] != '-' || name[7] != '-' || name[10] != '-')
        return false;
    if (!all_digits(name, 4) || !all_digits(name + 5, 2) || !all_digits(name + 8, 2))
        return false;
    if (std::strcmp(name + length - extension, EXTENSION) != 0 ||
        !all_digits(name + 11, length - extension - 11))
        return false;
    std::tm date{};
    // std::tm counts years from 1900 and months from 0, so 2024-05 becomes 124 and 4. atoi stops
    // at the dash.
    date.tm_year = std::atoi(name) - 1900;
    date.tm_mon = std::atoi(name + 5) - 1;
    date.tm_mday = std::atoi(name + 8);
    date.tm_isdst = 0;
    // mktime rewrites its argument, so a copy goes in and the original stays for the comparison.
    std::tm normalised = date;
    std::time_t when = std::mktime(&normalised);
    // mktime moves 02-30 to 03-02: such a name is no date of ours.
    if (when == static_cast<std::time_t>(-1) || normalised.tm_year != date.tm_year ||
        normalised.tm_mon != date.tm_mon || normalised.tm_mday != date.tm_mday)
        return false;
    *day = when;
    return true;
}

}  // namespace

HarmonyLog::HarmonyLog(std::string local_dir, ZPlayer2LogLevel level, bool file_logging)
    : BaseLog(local_dir, level, file_logging),
      local_dir_usable_(!local_dir.empty() && local_dir[0] == '/') {}

// Levels without a case of their own, verbose among them, come out as LOG_INFO.
LogLevel HarmonyLog::log_level_to_harmony_log_level(int level) {
    switch (level) {
    case LOG_LEVEL_ERROR: return LOG_ERROR;
    case LOG_LEVEL_WARNING: return LOG_WARN;
    case LOG_LEVEL_DEBUG: return LOG_DEBUG;
    default: return LOG_INFO;
    }
}

void HarmonyLog::printf_log_to_terminal(ZPlayer2LogLevel level, const char *line) {
    if (level == 0)
        return;
    // The line is an argument, not the format, so a percent sign in it is harmless; without
    // {public} the system log would hide the text.
    OH_LOG_Print(LOG_APP, log_level_to_harmony_log_level(level), LOG_DOMAIN, LOG_TAG,
                 "%{public}s", line);
}

// Creates one level only, and returns false if the directory already exists.
bool HarmonyLog::create_log_root_dir(const std::string &path) {
    // Lines carry URLs: the directory is its owner's only.
    return local_dir_usable_ && ::mkdir(path.c_str(), 0700) == 0;
}

bool HarmonyLog::is_exist_log_root_dir(const std::string &path) {
    // A symlink is not followed: files would go wherever it points.
    struct stat status {};
    return local_dir_usable_ && ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void HarmonyLog::remove_expired_local_log_files(const std::string &dir) {
    remove_expired_log_files(dir, std::time(nullptr));
}

// Collects first and deletes after the listing is closed, so the directory doesn't change while it
// is read. A directory that can't be opened is left alone.
void HarmonyLog::remove_expired_log_files(const std::string &dir, std::time_t now) {
    DIR *listing = ::opendir(dir.c_str());
    if (!listing)
        return;
    std::vector<std::string> expired;
    while (dirent *entry = ::readdir(listing)) {
        std::time_t day = 0;
        // Exactly ten days is still kept: a file dated 05-01 goes once `now` is past midnight of
        // 05-11.
        if (!log_file_day(entry->d_name, &day) || std::difftime(now, day) <= EXPIRY_SECONDS)
            continue;
        std::string path = dir + "/" + entry->d_name;
        struct stat status {};
        // lstat sees a symlink as itself, so links and directories with a matching name stay.
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            expired.push_back(std::move(path));
    }
    ::closedir(listing);
    for (const std::string &path : expired)
        std::remove(path.c_str());
}

}  // namespace ZMedia
