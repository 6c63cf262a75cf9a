// The fuzz target's checks on its kept corpus, its crashers and the parser
// table, so that a fixed crash stays fixed in the normal runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/srt_parser/srt_invariants.h"
#include "srt_cases.h"

using namespace ZMedia;

namespace {

std::string check_file(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return check_srt_invariants(reinterpret_cast<const uint8_t *>(data.data()), data.size());
}

TEST(SrtFuzzReplay, KeptInputsHoldTheInvariants) {
    for (const char *dir : {"corpus", "crashers"}) {
        std::filesystem::path root = std::filesystem::path(ZM_FUZZ_DIR) / dir;
        ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
        for (const auto &entry : std::filesystem::directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().filename() != ".keep") {
                EXPECT_EQ(check_file(entry.path()), "") << entry.path();
            }
        }
    }
}

TEST(SrtFuzzReplay, ParserTableHoldsTheInvariants) {
    for (const auto &c : test::srt_cases())
        EXPECT_EQ(check_srt_invariants(reinterpret_cast<const uint8_t *>(c.input.data()), c.input.size()), "")
            << c.name;
}

}  // namespace
