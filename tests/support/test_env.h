#pragma once

#include <string>

namespace ZMedia::test {

// Directory of the generated media fixtures (ZM_FIXTURES overrides it).
std::string fixtures_dir();
// Full path of one fixture; the test fails when it is missing.
std::string fixture(const std::string &name);
// A fixture file's whole content; empty (and a failure) when it cannot be read.
std::string read_fixture(const std::string &name);
// Directory of tests/ in the source tree (servers, configs).
std::string test_source_dir();

}  // namespace ZMedia::test
