#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "capture_log.h"

namespace ZMedia {
namespace {

namespace fs = std::filesystem;

// Threads log while the level changes: every file line is whole, and the
// lines at a level that always passes are all there.
TEST(BaseLogThreads, LinesNeverInterleaveInTheFile) {
    fs::path root = fs::temp_directory_path() / ("zm_log_threads_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    constexpr int kThreads = 4, kLines = 300;
    {
        test::CaptureLog log(root.string(), BaseLog::LOG_LEVEL_VERBOSE, true);
        log.init();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&log, t] {
                for (int i = 0; i < kLines; ++i) {
                    log.log_line(BaseLog::LOG_LEVEL_ERROR, t, "/t.cpp", i, "thread %d line %d %s", t,
                                 i, "payload-payload-payload");
                    log.log_line(BaseLog::LOG_LEVEL_VERBOSE, t, "/t.cpp", i, "chatter");
                }
            });
        threads.emplace_back([&log] {
            for (int i = 0; i < 1000; ++i)
                log.set_log_level(i % 2 ? BaseLog::LOG_LEVEL_ERROR : BaseLog::LOG_LEVEL_VERBOSE);
        });
        for (std::thread &thread : threads)
            thread.join();
    }
    ASSERT_EQ(std::distance(fs::directory_iterator(root / "log"), fs::directory_iterator()), 1);
    std::ifstream in(fs::directory_iterator(root / "log")->path());
    std::regex whole(
        R"(\S+ \S+ \[(error|verbose)\] T\d /t\.cpp L\d+ (thread \d line \d+ payload-payload-payload|chatter))");
    int errors = 0, broken = 0;
    std::string first_broken;
    for (std::string line; std::getline(in, line);) {
        if (!std::regex_match(line, whole) && broken++ == 0)
            first_broken = line;
        errors += line.find("[error]") != std::string::npos;
    }
    EXPECT_EQ(broken, 0) << first_broken;
    EXPECT_EQ(errors, kThreads * kLines);
    fs::remove_all(root);
}

}  // namespace
}  // namespace ZMedia
