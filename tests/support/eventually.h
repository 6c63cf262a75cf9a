#pragma once

#include <functional>

namespace ZMedia::test {

// Polls cond every few milliseconds; false when it never held within the time.
bool eventually(const std::function<bool()> &cond, int timeout_ms = 10000);

}  // namespace ZMedia::test
