/*
 * Turns the text of a SubRip time line into two millisecond counts. The line parser splits at the
 * arrow and trims blanks, then hands each side to the time parser, which cuts it at two colons and
 * a decimal mark and joins the parts with overflow-checked arithmetic. A failure at any step
 * empties the whole result, so a caller gets both times or none. No state is kept between calls.
 */
#include "module/subtitle/parse/sub_rip_time.h"

#include <limits>

namespace ZMedia {

namespace {

constexpr std::string_view ARROW = "-->";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A run of one or more digits, checked against int64 overflow.
std::optional<int64_t> parse_digits(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        int digit = c - '0';
        // Tested before multiplying because signed overflow is undefined; the division rounds
        // down, so a value that passes still fits after value * 10 + digit.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// value * unit + add, or nothing on overflow (all operands non-negative).
std::optional<int64_t> scaled_add(int64_t value, int64_t unit, int64_t add) {
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    if (value > MAX / unit)
        return std::nullopt;
    int64_t scaled = value * unit;
    if (scaled > MAX - add)
        return std::nullopt;
    return scaled + add;
}

std::string_view skip_blanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    return text.substr(i);
}

}  // namespace

std::optional<int64_t> parse_sub_rip_time(std::string_view text) {
    size_t first = text.find(':');
    if (first == std::string_view::npos)
        return std::nullopt;
    size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(second + 1);
    size_t mark = rest.find_first_of(",.");
    if (mark == std::string_view::npos)
        return std::nullopt;
    auto hours = parse_digits(text.substr(0, first));
    auto minutes = parse_digits(text.substr(first + 1, second - first - 1));
    auto seconds = parse_digits(rest.substr(0, mark));
    auto millis = parse_digits(rest.substr(mark + 1));
    if (!hours || !minutes || !seconds || !millis)
        return std::nullopt;
    // Folds from the largest unit down: "01:02:03,450" becomes 62 minutes, then 3723 seconds, then
    // 3723450 ms. Parts have no upper limit, so 90 minutes is accepted.
    auto total = scaled_add(*hours, 60, *minutes);
    if (total)
        total = scaled_add(*total, 60, *seconds);
    if (total)
        total = scaled_add(*total, 1000, *millis);
    return total;
}

std::optional<SubRipTimes> parse_sub_rip_time_line(std::string_view line) {
    std::string_view rest = skip_blanks(line);
    size_t arrow = rest.find(ARROW);
    if (arrow == std::string_view::npos)
        return std::nullopt;
    std::string_view first = rest.substr(0, arrow);
    while (!first.empty() && is_blank(first.back()))
        first.remove_suffix(1);
    rest = skip_blanks(rest.substr(arrow + ARROW.size()));
    // The second time runs up to the first blank; text joined to it without a blank becomes part
    // of the time and makes it fail.
    size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end]))
        ++end;
    auto start_ms = parse_sub_rip_time(first);
    auto end_ms = parse_sub_rip_time(rest.substr(0, end));
    if (!start_ms || !end_ms)
        return std::nullopt;
    return SubRipTimes{*start_ms, *end_ms};
}

// Looks for the arrow only, so true does not promise that parse_sub_rip_time_line() will succeed.
bool is_sub_rip_time_line(std::string_view line) { return line.find(ARROW) != std::string_view::npos; }

}  // namespace ZMedia
