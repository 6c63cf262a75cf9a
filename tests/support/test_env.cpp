#include "test_env.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace ZMedia::test {

static std::string env_or_empty(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

std::string fixtures_dir() { return env_or_empty("ZM_FIXTURES"); }

std::string fixture(const std::string &name) {
    std::string path = fixtures_dir() + "/" + name;
    EXPECT_TRUE(std::filesystem::exists(path)) << "missing fixture " << path;
    return path;
}

std::string test_source_dir() { return env_or_empty("ZM_TEST_SOURCE_DIR"); }

}  // namespace ZMedia::test
