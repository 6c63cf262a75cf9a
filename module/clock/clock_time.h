#pragma once

#include <functional>

namespace ZMedia {

// Monotonic milliseconds; clocks take it as a parameter so tests can drive time.
using ClockTimeSource = std::function<long()>;

long monotonic_clock_ms();

}  // namespace ZMedia
