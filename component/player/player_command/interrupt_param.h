#pragma once

namespace ZMedia {

// One interrupt request: the serial that was posted.
struct InterruptParam {
    int serial;
};

}  // namespace ZMedia
