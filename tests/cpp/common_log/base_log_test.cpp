#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "capture_log.h"

namespace ZMedia {
namespace {

namespace fs = std::filesystem;
using test::CaptureLog;

class BaseLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("zm_log_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::vector<fs::path> log_files() const {
        std::vector<fs::path> files;
        if (fs::is_directory(root_ / "log"))
            for (const auto &entry : fs::directory_iterator(root_ / "log"))
                files.push_back(entry.path());
        return files;
    }
    std::vector<std::string> file_lines() const {
        auto files = log_files();
        EXPECT_EQ(files.size(), 1u);
        std::vector<std::string> lines;
        if (files.empty())
            return lines;
        std::ifstream in(files[0]);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path root_;
};

TEST_F(BaseLogFileTest, FileIsNamedByDateAndNumberAndReadableByOwnerOnly) {
    CaptureLog log(root_.string(), BaseLog::LOG_LEVEL_VERBOSE, true);
    log.init();
    auto files = log_files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2}-\d+\.txt)")))
        << files[0];
    struct stat info {};
    ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(log.expired_dirs(), std::vector<std::string>{(root_ / "log").string()});
}

TEST_F(BaseLogFileTest, NoDirectoryNorFileWhenSavingIsOff) {
    CaptureLog log(root_.string(), BaseLog::LOG_LEVEL_VERBOSE, false);
    log.init();
    log.log_line(BaseLog::LOG_LEVEL_ERROR, 1, "a.cpp", 1, "still printed");
    EXPECT_FALSE(fs::exists(root_ / "log"));
    EXPECT_TRUE(log.expired_dirs().empty());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(BaseLogFileTest, LinesPassTheLevelFilterToTerminalAndFile) {
    CaptureLog log(root_.string(), BaseLog::LOG_LEVEL_DEBUG, true);
    log.init();
    // Debug is 3 and info 4: a logger at 3 drops info.
    log.log_line(BaseLog::LOG_LEVEL_INFO, 1, "/x/a.cpp", 10, "info %d", 1);
    log.log_line(BaseLog::LOG_LEVEL_DEBUG, 1, "/x/a.cpp", 11, "debug %d", 2);
    log.log_line(BaseLog::LOG_LEVEL_ERROR, 1, "/x/a.cpp", 12, "error %s", "e");
    auto terminal = log.lines();
    ASSERT_EQ(terminal.size(), 2u);
    auto file = file_lines();
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0], terminal[0].second);
    EXPECT_EQ(file[1], terminal[1].second);
    EXPECT_EQ(terminal[0].first, BaseLog::LOG_LEVEL_DEBUG);
    EXPECT_NE(file[0].find("debug 2"), std::string::npos);
    log.set_log_level(BaseLog::LOG_LEVEL_INFO);
    log.log_line(BaseLog::LOG_LEVEL_INFO, 1, "/x/a.cpp", 13, "now passes");
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(BaseLogFileTest, PlainLogIsLiteralAndReachesTheFileOnlyUpToDebug) {
    CaptureLog log(root_.string(), BaseLog::LOG_LEVEL_VERBOSE, true);
    log.init();
    log.log(BaseLog::LOG_LEVEL_INFO, "player uninit");
    log.log(BaseLog::LOG_LEVEL_DEBUG, "100%s %d%%");
    auto terminal = log.lines();
    ASSERT_EQ(terminal.size(), 2u);
    EXPECT_TRUE(std::regex_match(
        terminal[0].second,
        std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[info\] player uninit)")))
        << terminal[0].second;
    EXPECT_NE(terminal[1].second.find("[debug] 100%s %d%%"), std::string::npos);
    auto file = file_lines();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0], terminal[1].second);
}

TEST_F(BaseLogFileTest, LongLinesAreCutAlikeInBothOutputs) {
    CaptureLog log(root_.string(), BaseLog::LOG_LEVEL_VERBOSE, true);
    log.init();
    std::string message(600, 'x');
    log.log_line(BaseLog::LOG_LEVEL_ERROR, 1, "a.cpp", 1, "%s", message.c_str());
    log.log(BaseLog::LOG_LEVEL_ERROR, message.c_str());
    auto terminal = log.lines();
    auto file = file_lines();
    ASSERT_EQ(terminal.size(), 2u);
    ASSERT_EQ(file.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(terminal[i].second.size(), 499u);
        EXPECT_EQ(file[i], terminal[i].second);
    }
}

TEST(BaseLog, LineFormatAndSourceFileName) {
    struct Case {
        const char *path;
        const char *printed;
    } cases[] = {
        {"/src/module/stream/input_stream.cpp", "/input_stream.cpp"},
        {"plain.cpp", "plain.cpp"},
        {"C:\\src\\win.cpp", "\\win.cpp"},
        {"C:\\src/mixed\\name.cpp", "/mixed\\name.cpp"},
    };
    for (const Case &c : cases) {
        CaptureLog log;
        log.log_line(BaseLog::LOG_LEVEL_WARNING, 4242, c.path, 77, "v=%d s=%s l=%ld", 5, "ok",
                     static_cast<long>(1) << 40);
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(
            lines[0].second, match,
            std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[warning\] T4242 (.*) L77 v=5 s=ok l=1099511627776)")))
            << lines[0].second;
        EXPECT_EQ(match[1].str(), c.printed);
    }
}

TEST(BaseLog, LevelTexts) {
    EXPECT_STREQ(BaseLog::get_log_level_str(BaseLog::LOG_LEVEL_ERROR), "[error]");
    EXPECT_STREQ(BaseLog::get_log_level_str(BaseLog::LOG_LEVEL_WARNING), "[warning]");
    EXPECT_STREQ(BaseLog::get_log_level_str(BaseLog::LOG_LEVEL_DEBUG), "[debug]");
    EXPECT_STREQ(BaseLog::get_log_level_str(BaseLog::LOG_LEVEL_INFO), "[info]");
    EXPECT_STREQ(BaseLog::get_log_level_str(BaseLog::LOG_LEVEL_VERBOSE), "[verbose]");
    // An unknown level prints no text, so two blanks follow the time.
    CaptureLog log;
    log.log(static_cast<BaseLog::ZPlayer2LogLevel>(0), "m");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].second.find("  m"), std::string::npos);
}

TEST(BaseLog, MacroPassesThreadAndSourcePosition) {
    CaptureLog log;
    ZLOG(&log, LOG_LEVEL_ERROR, "from %s", "macro");
    ZLOG(static_cast<BaseLog *>(nullptr), LOG_LEVEL_ERROR, "dropped");
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_search(lines[0].second,
                                  std::regex(R"(\[error\] T-?\d+ /base_log_test\.cpp L\d+ from macro$)")))
        << lines[0].second;
}

}  // namespace
}  // namespace ZMedia
