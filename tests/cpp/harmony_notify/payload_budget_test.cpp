/*
 * Checks a byte budget for queued notifications: reserve hands out a share while the total fits
 * the limit, and the bytes return when the share goes away. A vector can hold a share, which ties
 * the reservation to the vector's lifetime.
 */
#include <gtest/gtest.h>

#include "capture_log.h"
#include "harmony/notify/notify_vector.h"
#include "harmony/notify/payload_budget.h"

namespace ZMedia {
namespace {

using test::CaptureLog;

TEST(PayloadBudget, QueuedBytesStayWithinTheLimitUntilVectorsAreFreed) {
    CaptureLog log;
    auto budget = PayloadBudget::create(1000, &log);
    auto first = std::make_unique<NotifyVector>(11009);
    auto second = std::make_unique<NotifyVector>(11009);
    PayloadBudget::Share share;
    ASSERT_TRUE(budget->reserve(600, &share));
    first->hold(std::move(share));
    // 600 + 400 reaches the limit of 1000 exactly, which is still allowed; one more byte is
    // refused.
    ASSERT_TRUE(budget->reserve(400, &share));
    second->hold(std::move(share));
    EXPECT_EQ(budget->queued_bytes(), 1000u);
    EXPECT_FALSE(budget->reserve(1, &share));
    EXPECT_FALSE(budget->reserve(1, &share));
    first.reset();
    EXPECT_EQ(budget->queued_bytes(), 400u);
    EXPECT_TRUE(budget->reserve(600, &share));
    EXPECT_FALSE(budget->reserve(1, &share));
    // Replacing the share with an empty one gives back its 600 bytes; the 400 held by second
    // follow with the vector.
    share = PayloadBudget::Share();
    second.reset();
    EXPECT_EQ(budget->queued_bytes(), 0u);
    // Three drops within a second: one warning.
    size_t warnings = 0;
    for (const auto &line : log.lines())
        warnings += line.first == BaseLog::LOG_LEVEL_WARNING;
    EXPECT_EQ(warnings, 1u);
}

TEST(PayloadBudget, AShareOutlivingItsOwnerKeepsTheBudget) {
    CaptureLog log;
    PayloadBudget::Share share;
    {
        auto budget = PayloadBudget::create(10, &log);
        ASSERT_TRUE(budget->reserve(10, &share));
    }
    share = PayloadBudget::Share();  // gives back into a budget only it still holds
}

}  // namespace
}  // namespace ZMedia
