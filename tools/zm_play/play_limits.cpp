/*
 * Turns the text of a speed into a checked float and bounds how long a play at a given speed may
 * take.
 */
#include "play_limits.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace ZMedia {

bool parse_speed(const char *text, float &speed, std::string &error) {
    const std::string quoted = std::string("the speed \"") + text + "\"";
    char *end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0') {
        error = quoted + " is not a number";
        return false;
    }
    if (!std::isfinite(value)) {
        error = quoted + " is not a finite number";
        return false;
    }
    if (!(value > 0)) {
        error = quoted + " must be above 0";
        return false;
    }
    // A double can pass the checks above and still not fit a float: 1e39 exceeds FLT_MAX, and
    // 1e-60 becomes 0.
    if (value > FLT_MAX || static_cast<float>(value) == 0) {
        error = quoted + " is out of range";
        return false;
    }
    speed = static_cast<float>(value);
    return true;
}

int64_t play_budget_ms(int64_t duration_ms, float speed, int64_t margin_ms) {
    const double budget = static_cast<double>(duration_ms) / speed + static_cast<double>(margin_ms);
    // 2^62: far beyond any play, and exact as a double.
    constexpr double LONGEST = 4611686018427387904.0;
    // An infinite or NaN budget fails this comparison too, so it gets the cap instead of an
    // undefined cast.
    return budget < LONGEST ? static_cast<int64_t>(budget) : static_cast<int64_t>(LONGEST);
}

}  // namespace ZMedia
