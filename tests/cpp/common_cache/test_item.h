#pragma once

#include <atomic>
#include <cstdint>

namespace ZMedia {
class BaseLog;
}

namespace ZMedia::test {

// A pooled element that counts how often the pool took it back.
struct TestItem {
    explicit TestItem(BaseLog *) {}
    virtual ~TestItem() = default;
    long position() const { return position_ms; }
    long bytes() const { return size; }
    void recycle() { ++recycled; }

    long position_ms = 0;
    long size = 0;
    uint64_t stamp = 0;  // written by the sender only while the item is its own
    std::atomic<int> recycled{0};
};

}  // namespace ZMedia::test
