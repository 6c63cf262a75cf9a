#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "harmony/module/utils/log/harmony_log.h"
#include "hilog/hilog_standin.h"

namespace ZMedia {
namespace {

namespace fs = std::filesystem;
namespace hilog = standin::hilog;

// Levels 4 and 5 share LOG_INFO, and numbers outside 1 to 5, such as 0, 6 and -1, fall back to it
// too.
TEST(HarmonyLog, OsLevelPerLogLevel) {
    struct Case {
        int level;
        LogLevel os_level;
    } cases[] = {
        {1, LOG_ERROR}, {2, LOG_WARN}, {3, LOG_DEBUG}, {4, LOG_INFO},
        {5, LOG_INFO},  {0, LOG_INFO}, {6, LOG_INFO},  {-1, LOG_INFO},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HarmonyLog::log_level_to_harmony_log_level(c.level), c.os_level) << c.level;
}

TEST(HarmonyLog, LinesReachTheSystemLogWhole) {
    HarmonyLog log("", BaseLog::LOG_LEVEL_VERBOSE, false);
    hilog::start_capture();
    ZLOG(&log, LOG_LEVEL_VERBOSE, "verbose %d%%", 5);
    ZLOG(&log, LOG_LEVEL_ERROR, "broken {public} %s", "text");
    // log takes finished text, so the %s must come out as written, while ZLOG above expands its
    // format.
    log.log(BaseLog::LOG_LEVEL_WARNING, "literal %s");
    auto lines = hilog::stop_capture();
    ASSERT_EQ(lines.size(), 3u);
    for (const auto &line : lines) {
        EXPECT_EQ(line.type, LOG_APP);
        EXPECT_EQ(line.domain, 0u);
        EXPECT_EQ(line.tag, "ZMedia");
    }
    EXPECT_EQ(lines[0].level, LOG_INFO);
    EXPECT_NE(lines[0].text.find("[verbose]"), std::string::npos);
    EXPECT_NE(lines[0].text.find(" verbose 5%"), std::string::npos);
    // The marker is dropped from the format only, never from the line itself.
    EXPECT_EQ(lines[1].level, LOG_ERROR);
    EXPECT_NE(lines[1].text.find("broken {public} text"), std::string::npos);
    EXPECT_EQ(lines[2].level, LOG_WARN);
    EXPECT_NE(lines[2].text.find("[warning] literal %s"), std::string::npos);
}

TEST(HarmonyLog, LevelFilterAppliesBeforeTheSystemLog) {
    // INFO ranks as more detailed than DEBUG here, so a DEBUG limit drops the INFO line.
    HarmonyLog log("", BaseLog::LOG_LEVEL_DEBUG, false);
    hilog::start_capture();
    ZLOG(&log, LOG_LEVEL_INFO, "dropped");
    ZLOG(&log, LOG_LEVEL_DEBUG, "kept");
    auto lines = hilog::stop_capture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("kept"), std::string::npos);
}

class HarmonyLogDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel processes and the tests within one
        // process from sharing a directory.
        base_ = fs::temp_directory_path() /
                ("zm_hlog_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_ / "app");
    }
    void TearDown() override { fs::remove_all(base_); }

    // Counts direct children only; directory_iterator neither descends nor reports the dot
    // entries.
    static size_t entries(const fs::path &dir) {
        size_t count = 0;
        for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it)
            ++count;
        return count;
    }

    fs::path base_;
};

TEST_F(HarmonyLogDirTest, MakesAPrivateLogDirectoryWithOneFile) {
    HarmonyLog log((base_ / "app").string(), BaseLog::LOG_LEVEL_INFO, true);
    log.init();
    struct stat status {};
    // lstat does not follow links, so a symlink named log would fail the directory check below.
    ASSERT_EQ(::lstat((base_ / "app" / "log").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask strips the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(entries(base_ / "app" / "log"), 1u);
}

TEST_F(HarmonyLogDirTest, UnusableDirectoriesTurnFileLoggingOff) {
    // A symlinked "log" pointing elsewhere, and a "log" that is a file.
    fs::create_directories(base_ / "elsewhere");
    fs::create_directories(base_ / "linked");
    fs::create_directory_symlink(base_ / "elsewhere", base_ / "linked" / "log");
    fs::create_directories(base_ / "plain");
    { std::FILE *file = std::fopen((base_ / "plain" / "log").c_str(), "w"); std::fclose(file); }
    for (const char *root : {"linked", "plain"}) {
        HarmonyLog log((base_ / root).string(), BaseLog::LOG_LEVEL_INFO, true);
        log.init();
        ZLOG(&log, LOG_LEVEL_ERROR, "line");
    }
    // Neither init nor the error line may have written through the link.
    EXPECT_EQ(entries(base_ / "elsewhere"), 0u);
    EXPECT_TRUE(fs::is_regular_file(base_ / "plain" / "log"));

    // A relative directory would land wherever the process runs.
    fs::path cwd = fs::current_path();
    fs::create_directories(base_ / "cwd" / "rel");
    // The working directory belongs to the whole process, so it is put back once the log is gone
    // and before TearDown deletes this tree.
    fs::current_path(base_ / "cwd");
    {
        HarmonyLog log("rel", BaseLog::LOG_LEVEL_INFO, true);
        log.init();
    }
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(base_ / "cwd" / "rel" / "log"));

    // An empty one would be the root's /log.
    bool root_log_existed = fs::exists("/log");
    {
        HarmonyLog log("", BaseLog::LOG_LEVEL_INFO, true);
        log.init();
    }
    // Where the machine already has a /log, its presence proves nothing, so the check is skipped.
    if (!root_log_existed) {
        EXPECT_FALSE(fs::exists("/log"));
    }
}

}  // namespace
}  // namespace ZMedia
