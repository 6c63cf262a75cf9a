/*
 * Checks the rule that tells whether data of a given serial and position is still wanted after a
 * seek, first on a plain SeekPoint and then through the shared SeekTarget that holds one. The last
 * test has one thread write seeks while two others read them, to show that set() and get() pass
 * serial, position and accuracy on as one unit.
 */
#include "common/sync/seek_target.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace ZMedia {
namespace {

struct StalenessCase {
    const char *name;
    SeekPoint target;
    int serial;
    long position_ms;
    SeekPoint::Staleness expected;
};

TEST(SeekPointTest, StalenessRule) {
    // The serial is judged first, so 9000 of serial 2 is old even though it lies past the target
    // 5000 of serial 3. Position counts only for accurate seeks, where -1 is before 5000 but -100
    // is already past a target of -200.
    const StalenessCase cases[] = {
        {"same serial, fast seek, before target", {3, 5000, false}, 3, 100, SeekPoint::FRESH},
        {"same serial, accurate, before target", {3, 5000, true}, 3, 4999, SeekPoint::BEFORE_TARGET},
        {"same serial, accurate, at target", {3, 5000, true}, 3, 5000, SeekPoint::FRESH},
        {"same serial, accurate, after target", {3, 5000, true}, 3, 7000, SeekPoint::FRESH},
        {"older serial, fast seek", {3, 5000, false}, 2, 9000, SeekPoint::OLD_SERIAL},
        {"older serial, accurate, after target", {3, 5000, true}, 2, 9000, SeekPoint::OLD_SERIAL},
        {"newer serial, accurate, before target", {3, 5000, true}, 4, 0, SeekPoint::BEFORE_TARGET},
        {"unknown position, accurate", {3, 5000, true}, 3, -1, SeekPoint::BEFORE_TARGET},
        {"unknown position, fast seek", {3, 5000, false}, 3, -1, SeekPoint::FRESH},
        {"no seek yet", {}, 0, 0, SeekPoint::FRESH},
        {"negative target, accurate", {1, -200, true}, 1, -100, SeekPoint::FRESH},
    };
    for (const StalenessCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.target.staleness(c.serial, c.position_ms), c.expected);
        EXPECT_EQ(c.target.is_stale(c.serial, c.position_ms), c.expected != SeekPoint::FRESH);
        EXPECT_EQ(c.target.is_old_serial(c.serial), c.expected == SeekPoint::OLD_SERIAL);
        SeekTarget shared;
        shared.set(c.target);
        EXPECT_EQ(shared.staleness(c.serial, c.position_ms), c.expected);
    }
}

TEST(SeekTargetTest, ResetForgetsTheSeek) {
    SeekTarget target;
    target.set(7, 3000, true);
    // Serial 6 is older than 7, so 4000 is stale although it lies beyond 3000.
    EXPECT_TRUE(target.is_stale(6, 4000));
    target.reset();
    SeekPoint point = target.get();
    EXPECT_EQ(point.serial, 0);
    EXPECT_EQ(point.position_ms, 0);
    EXPECT_FALSE(point.accurate);
}

// Every seek written carries a position and an accuracy derived from its
// serial: a reader that ever pairs one seek's serial with another's position
// or accuracy has read a torn value.
TEST(SeekTargetTest, ReadersNeverSeeAMixOfTwoSeeks) {
    SeekTarget target;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<long> reads{0};
    auto reader = [&] {
        while (!done.load()) {
            SeekPoint point = target.get();
            // An untouched target passes this check as well: serial 0 goes with position 0 and,
            // being even, with accurate false. Reads made before the first write therefore never
            // count as torn.
            if (point.position_ms != point.serial * 1000L || point.accurate != (point.serial % 2 == 1))
                ++torn;
            ++reads;
        }
    };
    std::thread first(reader);
    std::thread second(reader);
    // The writes start only once the readers run: on a loaded machine they
    // could otherwise all be over before a reader was scheduled.
    while (reads.load() < 2)
        std::this_thread::yield();
    for (int serial = 1; serial <= 20000; ++serial)
        target.set(serial, serial * 1000L, serial % 2 == 1);
    done = true;
    // Both readers use the locals of this test by reference, so they must be joined before the
    // test ends, and the counts are final only after that.
    first.join();
    second.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(target.serial(), 20000);
}

}  // namespace
}  // namespace ZMedia
