#pragma once

#include <mutex>

namespace ZMedia {

// Where the last seek went: the serial every newer item carries, the target
// position and whether items before it are dropped too.
struct SeekPoint {
    // Why an item is stale, if it is.
    enum Staleness { FRESH, OLD_SERIAL, BEFORE_TARGET };

    int serial = 0;
    long position_ms = 0;
    bool accurate = false;

    // The one staleness rule: an item from before the seek, or one before an
    // accurate seek's target, is not shown.
    // Items whose position is not known yet (packets) go by serial alone.
    bool is_old_serial(int item_serial) const { return item_serial < serial; }
    Staleness staleness(int item_serial, long item_position_ms) const {
        if (is_old_serial(item_serial))
            return OLD_SERIAL;
        if (accurate && item_position_ms < position_ms)
            return BEFORE_TARGET;
        return FRESH;
    }
    bool is_stale(int item_serial, long item_position_ms) const {
        return staleness(item_serial, item_position_ms) != FRESH;
    }
};

// A seek point shared between the command thread that sets it and the tasks
// that read it. Set and read whole, so a reader never pairs a new serial
// with an old position.
class SeekTarget {
public:
    void set(const SeekPoint &point) {
        std::lock_guard<std::mutex> lock(mutex_);
        point_ = point;
    }
    void set(int serial, long position_ms, bool accurate) { set(SeekPoint{serial, position_ms, accurate}); }
    void reset() { set(SeekPoint{}); }

    SeekPoint get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return point_;
    }
    int serial() const { return get().serial; }
    bool is_old_serial(int item_serial) const { return get().is_old_serial(item_serial); }
    SeekPoint::Staleness staleness(int item_serial, long item_position_ms) const {
        return get().staleness(item_serial, item_position_ms);
    }
    bool is_stale(int item_serial, long item_position_ms) const { return get().is_stale(item_serial, item_position_ms); }

private:
    mutable std::mutex mutex_;
    // Guarded by mutex_.
    SeekPoint point_;
};

}  // namespace ZMedia
