#pragma once

#include <cstdint>
#include <string>

namespace ZMedia {

// Reads the --speed value: a finite number above 0. False with what was
// wrong with the text in `error`.
bool parse_speed(const char *text, float &speed, std::string &error);

// How long a play of `duration_ms` at `speed` may take, with `margin_ms`
// for the end to come: 64-bit, and the longest wait for a duration or a
// speed that would overflow it.
int64_t play_budget_ms(int64_t duration_ms, float speed, int64_t margin_ms);

}  // namespace ZMedia
