#include <gtest/gtest.h>

#include "common/notify/notify_args.h"

namespace ZMedia {
namespace {

struct Probe {};

TEST(NotifyArgs, EachValueKeepsItsOwnWidth) {
    unsigned char pixels[4] = {1, 2, 3, 4};
    int64_t big = (int64_t{1} << 40) + 7;
    NotifyArgs args(7, big, 1.5, "text", pixels, static_cast<long>(-3), true);
    ASSERT_EQ(args.size(), 7);
    EXPECT_EQ(args[0].kind(), NotifyValue::KIND_INT);
    EXPECT_EQ(args.get_int(0), 7);
    EXPECT_EQ(args[1].kind(), NotifyValue::KIND_INT64);
    EXPECT_EQ(args.get_int64(1), big);
    EXPECT_EQ(args.get_double(2), 1.5);
    EXPECT_STREQ(args.get_string(3), "text");
    EXPECT_EQ(args.get_pointer<unsigned char>(4), pixels);
    EXPECT_EQ(args.get_int64(5), -3);
    EXPECT_EQ(args.get_int(6), 1);
}

TEST(NotifyArgs, IntWidensToInt64AndAbsentValuesReadEmpty) {
    NotifyArgs args(42);
    EXPECT_EQ(args.get_int64(0), 42);
    // The immediate form of 40010 counts two values; a third reads as 0.
    EXPECT_EQ(args.get_int(1), 0);
    EXPECT_EQ(args.get_string(2), nullptr);
    EXPECT_EQ(args.get_pointer<Probe>(3), nullptr);
}

#ifdef NDEBUG
// Release builds answer a wrong-typed read with an empty value instead of
// reinterpreting the bytes.
TEST(NotifyArgs, WrongTypeReadsEmptyInRelease) {
    Probe *element = nullptr;
    unsigned char pixels[1] = {0};
    NotifyArgs args(int64_t{1} << 40, 3, pixels, element);
    EXPECT_EQ(args.get_int(0), 0);
    EXPECT_EQ(args.get_double(1), 0.0);
    EXPECT_EQ(args.get_string(2), nullptr);
    EXPECT_EQ(args.get_pointer<Probe>(2), nullptr);
}
#else
TEST(NotifyArgsDeathTest, WrongTypeStopsDebugBuilds) {
    NotifyArgs args(int64_t{1} << 40);
    EXPECT_DEATH(args.get_int(0), "wrong type");
}
#endif

}  // namespace
}  // namespace ZMedia
