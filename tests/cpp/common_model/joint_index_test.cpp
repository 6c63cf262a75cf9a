// Stream keys match on all six values; readers are given back without
// comparing the quality, which a quality switch changes.
#include <gtest/gtest.h>

#include "common/model/joint_index.h"

using namespace ZMedia;

TEST(JointIndex, SameStreamComparesEveryValueAndTheQualityOnlyWhenAsked) {
    const JointIndex key("main", ZVIDEO, 2, 7, 0, AVMEDIA_TYPE_VIDEO);
    const struct {
        const char *name;
        JointIndex other;
        bool same;
        bool same_ignoring_quality;
    } cases[] = {
        {"identical", {"main", ZVIDEO, 2, 7, 0, AVMEDIA_TYPE_VIDEO}, true, true},
        {"user type", {"second", ZVIDEO, 2, 7, 0, AVMEDIA_TYPE_VIDEO}, false, false},
        {"url type", {"main", ZAUDIO_AND_VIDEO, 2, 7, 0, AVMEDIA_TYPE_VIDEO}, false, false},
        {"quality", {"main", ZVIDEO, 3, 7, 0, AVMEDIA_TYPE_VIDEO}, false, true},
        {"stream id", {"main", ZVIDEO, 2, 8, 0, AVMEDIA_TYPE_VIDEO}, false, false},
        {"stream index", {"main", ZVIDEO, 2, 7, 1, AVMEDIA_TYPE_VIDEO}, false, false},
        {"media type", {"main", ZVIDEO, 2, 7, 0, AVMEDIA_TYPE_AUDIO}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(key.same_stream(c.other), c.same);
        EXPECT_EQ(c.other.same_stream(key), c.same);
        EXPECT_EQ(key.same_stream(c.other, false), c.same_ignoring_quality);
    }
}
