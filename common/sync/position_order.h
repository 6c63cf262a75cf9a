#pragma once

#include <climits>

namespace ZMedia {

// The order of what one stage hands on within a serial: an item behind the
// last one handed on is dropped, and a new serial starts the order again.
// Every position counts, those below zero too (a stream that starts before
// zero keeps its start).
class PositionOrder {
public:
    // With `equal_goes_on` an item at the last position is in order too,
    // unless it is of another quality serial: a new quality opened at the
    // key frame before the play position brings again the moment already
    // handed on.
    explicit PositionOrder(bool equal_goes_on) : equal_goes_on_(equal_goes_on) {}

    // Whether an item of `serial` at `position` may be handed on.
    bool is_in_order(int serial, long position, int quality_serial = 0) {
        if (serial != serial_) {
            serial_ = serial;
            last_ = NONE;
        }
        return last_ == NONE || position > last_ ||
               (equal_goes_on_ && position == last_ && quality_serial == last_quality_serial_);
    }
    void handed_on(long position, int quality_serial = 0) {
        last_ = position;
        last_quality_serial_ = quality_serial;
    }
    // The serial's order starts again with the next item.
    void restart() { last_ = NONE; }
    void reset() {
        serial_ = -1;
        last_ = NONE;
    }

private:
    static constexpr long NONE = LONG_MIN;
    const bool equal_goes_on_;
    int serial_ = -1;
    long last_ = NONE;
    int last_quality_serial_ = 0;
};

}  // namespace ZMedia
