/*
 * Runs tables of items through a PositionOrder, compares each verdict with the expected one, and
 * reports the accepted items back through handed_on so that later verdicts are measured against
 * them. A second test shows that restart() and reset() each drop the remembered position, after
 * which a smaller one is accepted again.
 */
#include "common/sync/position_order.h"

#include <vector>

#include <gtest/gtest.h>

namespace ZMedia {
namespace {

TEST(PositionOrderTest, DropsWhatIsBehindTheLastHandedOnWithinASerial) {
    struct Item {
        int serial;
        long position;
        bool in_order;
        // Stays 0 where quality plays no part. With equal_goes_on set, a second 3000 is refused
        // when its quality serial moves from 0 to 4, while a second 3040 within quality 4 passes.
        int quality_serial = 0;
    };
    struct Case {
        const char *name;
        bool equal_goes_on;
        std::vector<Item> items;
    };
    const Case cases[] = {
        {"forward", false, {{1, 0, true}, {1, 20, true}, {1, 40, true}}},
        {"backwards is dropped", false, {{1, 100, true}, {1, 80, false}, {1, 120, true}}},
        {"equal, strict", false, {{1, 100, true}, {1, 100, false}}},
        {"equal goes on", true, {{1, 100, true}, {1, 100, true}, {1, 99, false}}},
        {"below zero is a position", false, {{1, -2339, true}, {1, -2300, true}, {1, -1, true}, {1, 0, true}}},
        {"a new serial starts again", false, {{1, 5000, true}, {2, 100, true}, {2, 50, false}}},
        {"equal of a new quality is shown already", true,
         {{1, 3000, true, 0}, {1, 3000, false, 4}, {1, 3040, true, 4}, {1, 3040, true, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PositionOrder order(c.equal_goes_on);
        for (size_t i = 0; i < c.items.size(); ++i) {
            const Item &item = c.items[i];
            bool in_order = order.is_in_order(item.serial, item.position, item.quality_serial);
            EXPECT_EQ(in_order, item.in_order) << "item " << i;
            // A refused item must not move the mark: 80 after 100 is dropped and 120 is then
            // judged against 100.
            if (in_order)
                order.handed_on(item.position, item.quality_serial);
        }
    }
}

TEST(PositionOrderTest, RestartAndResetForgetTheLastPosition) {
    PositionOrder order(false);
    ASSERT_TRUE(order.is_in_order(1, 500));
    order.handed_on(500);
    order.restart();
    EXPECT_TRUE(order.is_in_order(1, 100));
    order.handed_on(100);
    order.reset();
    EXPECT_TRUE(order.is_in_order(1, 50));
}

}  // namespace
}  // namespace ZMedia
