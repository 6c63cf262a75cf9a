/*
 * Feeds a ReportThrottle a list of times and checks which reports are due and how many were held
 * back since the last one that was.
 */
#include "common/utils/report_throttle.h"

#include <vector>

#include <gtest/gtest.h>

namespace ZMedia {
namespace {

TEST(ReportThrottleTest, OneReportPerIntervalAndACountOfTheRest) {
    struct Case {
        const char *name;
        std::vector<int64_t> times_us;
        std::vector<bool> due;
        int held_back_at_end;
    };
    const Case cases[] = {
        {"first is always due, even at time 0", {0}, {true}, 0},
        {"within the interval", {5, 500000, 1000005}, {true, false, false}, 2},
        {"just past the interval", {5, 1000006}, {true, true}, 0},
        {"a burst then a pause", {0, 1, 2, 3, 2000000, 2000001}, {true, false, false, false, true, false}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The interval must be exceeded, not just reached: after 5, a report at 1000005 is held
        // back and one at 1000006 is due.
        ReportThrottle throttle(1000000);
        for (size_t i = 0; i < c.times_us.size(); ++i) {
            bool due = throttle.due(c.times_us[i]);
            EXPECT_EQ(due, c.due[i]) << "report " << i;
            // Taking the count clears it. In the burst, the three held back are taken at 2000000,
            // so only the report at 2000001 is left at the end.
            if (due)
                throttle.take_held_back();
        }
        EXPECT_EQ(throttle.take_held_back(), c.held_back_at_end);
    }
}

}  // namespace
}  // namespace ZMedia
