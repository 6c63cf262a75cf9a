/*
 * Feeds runs of failed packets to a DecodeFailureRun and checks whether the last failure still
 * lets decoding go on.
 */
#include "module/codec/decode_failure_run.h"

#include <gtest/gtest.h>

namespace ZMedia {
namespace {

TEST(DecodeFailureRunTest, GoesOnUntilTooManyOrTooLongWithoutAFrame) {
    struct Case {
        const char *name;
        int failures;
        long first_ms;
        long step_ms;  // position step between failed packets
        bool decoded_midway;
        bool goes_on;
    };
    // A run spans (failures - 1) * step: 41 failures 49 ms apart cover 1960 ms, 42 at 50 ms cover
    // 2050.
    const Case cases[] = {
        {"99 in a row", 99, 0, 1, false, true},
        {"100 in a row", 100, 0, 1, false, false},
        {"a frame in between", 150, 0, 1, true, true},
        {"just under 2 s of media", 41, 1000, 49, false, true},
        {"2 s of media", 42, 1000, 50, false, false},
        {"2 s backwards across a jump", 42, 9000, -50, false, false},
        {"no positions: the count alone", 99, -1, 0, false, true},
        {"negative positions count", 42, -2100, 50, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DecodeFailureRun run;
        bool goes_on = true;
        for (int i = 0; i < c.failures; ++i) {
            if (c.decoded_midway && i == c.failures / 2)
                run.succeed();
            // -1 stands for no position, so the negative case, running from -2100 to -50, steps
            // over it.
            long position = c.first_ms == -1 ? -1 : c.first_ms + i * c.step_ms;
            goes_on = run.fail(position);
        }
        EXPECT_EQ(goes_on, c.goes_on);
    }
}

}  // namespace
}  // namespace ZMedia
