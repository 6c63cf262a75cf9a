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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PositionOrder order(c.equal_goes_on);
        for (size_t i = 0; i < c.items.size(); ++i) {
            bool in_order = order.is_in_order(c.items[i].serial, c.items[i].position);
            EXPECT_EQ(in_order, c.items[i].in_order) << "item " << i;
            if (in_order)
                order.handed_on(c.items[i].position);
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
