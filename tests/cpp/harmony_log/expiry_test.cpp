/*
 * Fills a temporary directory with names that do and do not look like dated log files, runs the
 * expiry once with a fixed current time, and checks what is left. The age comes from the date in
 * the name, since the files themselves are all created during the test.
 */
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "harmony/module/utils/log/harmony_log.h"

namespace ZMedia {
namespace {

namespace fs = std::filesystem;

std::time_t local_midnight(int year, int month, int day) {
    // std::tm counts years from 1900 and months from 0, so 2026-06-15 becomes 126, 5, 15.
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_isdst = 0;
    return std::mktime(&date);
}

void touch(const fs::path &path) {
    std::FILE *file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr) << path;
    std::fclose(file);
}

TEST(LogExpiry, RemovesOnlyOwnDatedFilesOverTenDaysOld) {
    // The process id keeps test processes running side by side apart; the removal clears what an
    // earlier run with the same id left.
    fs::path base = fs::temp_directory_path() / ("zm_expiry_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::path dir = base / "log";
    fs::create_directories(dir);
    fs::create_directories(base / "outside");
    touch(base / "outside" / "target.txt");

    // Fixed so that the limit can be tested exactly: the 5th is 10 days back and stays, the 4th is
    // 11 days back and goes.
    const std::time_t now = local_midnight(2026, 6, 15);
    struct Case {
        const char *name;
        bool removed;
    } cases[] = {
        {"2026-06-04-123456789.txt", true},    // 11 days
        {"2025-12-31-1.txt", true},            // months
        {"2026-06-06-123456789.txt", false},   // 9 days
        {"2026-06-05-7.txt", false},           // exactly 10 days
        {"2026-06-04.txt", false},             // three parts
        {"2026-06-04-12-3.txt", false},        // five parts
        {".2026-06-04-1.txt", false},          // dot name
        {"2025-02-30-1.txt", false},           // no such day
        {"2025-13-01-1.txt", false},           // no such month
        {"2025-00-10-1.txt", false},
        {"my-notes-v2-final.txt", false},      // other four-part names
        {"2026-06-04-abc.txt", false},
        {"2026-06-04-1.log", false},
        {"2026-06-04-.txt", false},
        {"26-06-04-1.txt", false},
    };
    for (const Case &c : cases)
        touch(dir / c.name);
    // Named like logs, but a directory and a link pointing out of the directory.
    fs::create_directory(dir / "2026-06-01-1.txt");
    // This date and the directory's above are 13 and 14 days old, so only the kind of entry can
    // spare them.
    fs::create_symlink(base / "outside" / "target.txt", dir / "2026-06-02-5.txt");

    HarmonyLog::remove_expired_log_files(dir.string(), now);

    for (const Case &c : cases)
        EXPECT_EQ(!fs::exists(dir / c.name), c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir / "2026-06-01-1.txt"));
    // is_symlink looks at the link itself, whereas exists would follow it to the target.
    EXPECT_TRUE(fs::is_symlink(dir / "2026-06-02-5.txt"));
    EXPECT_TRUE(fs::exists(base / "outside" / "target.txt"));
    fs::remove_all(base);
}

TEST(LogExpiry, MissingDirectoryIsNoError) {
    // There is nothing to compare: the test passes if the call returns without throwing.
    HarmonyLog::remove_expired_log_files("/nonexistent/zm/log", std::time(nullptr));
}

}  // namespace
}  // namespace ZMedia
