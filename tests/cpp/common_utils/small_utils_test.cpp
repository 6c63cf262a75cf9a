/*
 * Checks small helpers for time, random numbers, float comparison and saving bytes to a file.
 * Clock and random results cannot be known in advance, so those tests check format, range and
 * spread instead of exact values.
 */
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "common/utils/debug_helper.h"
#include "common/utils/number_utils.h"
#include "common/utils/random_utils.h"
#include "common/utils/time_utils.h"

namespace ZMedia {
namespace {

TEST(TimeUtils, Formats) {
    EXPECT_TRUE(std::regex_match(TimeUtils::get_current_time_str(true),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})")));
    EXPECT_TRUE(std::regex_match(TimeUtils::get_current_time_str(false),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
    EXPECT_TRUE(std::regex_match(TimeUtils::get_current_day_str(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2})")));
    long now = TimeUtils::get_current_timestamp();
    long expected = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // The two clock readings are taken one after the other, so a second of difference is allowed.
    // That is still narrow enough to show that the timestamp counts milliseconds since the epoch.
    EXPECT_LE(std::labs(expected - now), 1000);
}

TEST(RandomUtils, NonNegativeAndVaried) {
    std::set<long> seen;
    for (int i = 0; i < 200; ++i) {
        long value = RandomUtils::get_random_int64_t();
        EXPECT_GE(value, 0);
        seen.insert(value);
    }
    // Leaves room for a few repeats among the 200 draws.
    EXPECT_GT(seen.size(), 190u);
    // The high half is used too, not only 32 bits.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](long v) { return v > (1L << 32); }));
}

TEST(NumberUtils, FloatEqual) {
    EXPECT_TRUE(NumberUtils::float_equal(1.0f, 1.0f));
    // Floats just above 1 are 2^-23 apart, so adding 2^-24 rounds back to 1, while 2^-22 in the
    // next check is two full steps away.
    EXPECT_TRUE(NumberUtils::float_equal(1.0f, 1.0f + std::ldexp(1.0f, -24)));
    EXPECT_FALSE(NumberUtils::float_equal(1.0f, 1.0f + std::ldexp(1.0f, -22)));
}

TEST(DebugHelper, SavesBytes) {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("zm_dbg_" + std::to_string(::getpid()) + ".bin"))
                           .string();
    // The zero byte in the middle shows that the length decides how much is written, not a
    // terminator. The expected string needs its explicit length for the same reason.
    ASSERT_TRUE(DebugHelper::save_data_to_file(path, "a\0b", 3));
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(content, std::string("a\0b", 3));
    EXPECT_FALSE(DebugHelper::save_data_to_file("/nonexistent-dir/x", "a", 1));
}

}  // namespace
}  // namespace ZMedia
