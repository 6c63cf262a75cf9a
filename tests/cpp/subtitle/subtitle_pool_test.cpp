// Cue lookup of a loaded subtitle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/subtitle/decode/subtitle_frame_wrapper_pool.h"

using namespace ZMedia;

namespace {

struct Cue {
    unsigned long start;
    unsigned long end;
    std::string text;
};

// Numbers the cues by their place in the list, as a parser would by file order. The pool replaces
// these numbers when it sorts, so a cue's number after this call need not be its index in cues.
std::unique_ptr<SubtitleFrameWrapperPool> make_pool(const std::vector<Cue> &cues) {
    std::vector<std::unique_ptr<SubtitleFrameWrapper>> wrappers;
    int i = 0;
    for (const Cue &cue : cues) {
        auto wrapper = std::make_unique<SubtitleFrameWrapper>(nullptr);
        wrapper->update(cue.start, cue.end, i++, cue.text);
        wrappers.push_back(std::move(wrapper));
    }
    return std::make_unique<SubtitleFrameWrapperPool>("en", std::move(wrappers), nullptr);
}

std::string text_at(const SubtitleFrameWrapperPool &pool, int prev, unsigned long position) {
    const SubtitleFrameWrapper *found = pool.find_subtitle_frame_wrapper(prev, position);
    return found ? found->text() : "<none>";
}

struct Lookup {
    unsigned long position;
    const char *text;  // "<none>": no cue covers it
};

struct LookupCase {
    const char *name;
    std::vector<Cue> cues;
    std::vector<Lookup> lookups;
};

class PoolLookup : public ::testing::TestWithParam<LookupCase> {};

// Every answer is the same whatever cue was shown before, none included and
// numbers past the end.
TEST_P(PoolLookup, FindsTheLatestStartingCoveringCue) {
    auto pool = make_pool(GetParam().cues);
    int n = static_cast<int>(pool->size());
    for (const Lookup &lookup : GetParam().lookups)
        for (int prev : {-1, 0, 1, n - 1, n, n + 5})
            EXPECT_EQ(text_at(*pool, prev, lookup.position), lookup.text)
                << "position " << lookup.position << " after cue " << prev;
}

// Both ends of a cue belong to it: with A at 1000 to 2000, position 2000 still gives A and 2001
// gives nothing. When a short cue ends inside a longer one the longer one returns, as at 3001 in
// two_speakers_overlap. For equal starts the earlier in the file wins while it lasts: 1800 gives
// "first", and 3000 gives "second" because only that one still covers it.
INSTANTIATE_TEST_SUITE_P(
    Pool, PoolLookup,
    ::testing::Values(
        LookupCase{"two_cues",
                   {{1000, 2000, "A"}, {3000, 4000, "B"}},
                   {{0, "<none>"}, {500, "<none>"}, {999, "<none>"}, {1000, "A"}, {1500, "A"}, {2000, "A"},
                    {2001, "<none>"}, {2500, "<none>"}, {3000, "B"}, {3500, "B"}, {4000, "B"}, {4001, "<none>"},
                    {9000, "<none>"}}},
        LookupCase{"two_speakers_overlap",
                   {{0, 10000, "A"}, {2000, 3000, "B"}},
                   {{1000, "A"}, {2000, "B"}, {2500, "B"}, {3000, "B"}, {3001, "A"}, {10000, "A"}, {10001, "<none>"}}},
        LookupCase{"out_of_order",
                   {{3000, 4000, "B"}, {1000, 2000, "A"}, {0, 500, "Z"}},
                   {{250, "Z"}, {700, "<none>"}, {1500, "A"}, {3500, "B"}}},
        LookupCase{"equal_starts_take_file_order",
                   {{1000, 2000, "first"}, {1000, 5000, "second"}, {1000, 1500, "third"}},
                   {{1200, "first"}, {1800, "first"}, {3000, "second"}, {5001, "<none>"}}},
        LookupCase{"long_cue_under_many",
                   {{0, 100000, "long"}, {1000, 2000, "a"}, {3000, 4000, "b"}, {5000, 6000, "c"}},
                   {{500, "long"}, {1500, "a"}, {2500, "long"}, {3500, "b"}, {5500, "c"}, {7000, "long"}}},
        LookupCase{"empty_pool", {}, {{0, "<none>"}, {1000, "<none>"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Pool, SortsByStartAndNumbersInThatOrder) {
    // Z goes in as number 3 and must come out as 0. A and A2 both start at 1000, so their order in
    // the result shows that the sort keeps file order for ties.
    auto pool = make_pool({{3000, 4000, "B"}, {1000, 2000, "A"}, {1000, 1200, "A2"}, {0, 10, "Z"}});
    std::vector<std::string> texts;
    for (size_t i = 0; i < pool->size(); ++i) {
        EXPECT_EQ(pool->at(i)->number(), static_cast<int>(i));
        texts.push_back(pool->at(i)->text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Z", "A", "A2", "B"}));
    EXPECT_EQ(pool->get_name(), "en");
}

}  // namespace
