/*
 * Locates the test directories and loads fixture files, preferring a path from the environment to
 * the built-in one.
 */
#include "test_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace ZMedia::test {

// The build names the directories; the environment may point elsewhere.
static std::string env_or(const char *name, const char *fallback) {
    const char *value = std::getenv(name);
    // A variable set to nothing counts as unset.
    return value && *value ? value : fallback;
}

std::string fixtures_dir() { return env_or("ZM_FIXTURES", ZM_FIXTURES_DIR); }

std::string fixture(const std::string &name) {
    std::string path = fixtures_dir() + "/" + name;
    // EXPECT does not stop the caller: the path is returned even when the file is missing, and
    // read_fixture then reports a second failure.
    EXPECT_TRUE(std::filesystem::exists(path)) << "missing fixture " << path;
    return path;
}

std::string read_fixture(const std::string &name) {
    std::ifstream in(fixture(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read fixture " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string test_source_dir() { return env_or("ZM_TEST_SOURCE_DIR", ZM_TEST_SOURCE_DIR); }

}  // namespace ZMedia::test
