#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ZMedia {

// "h:m:s,ms" (or "." before ms) in milliseconds: every part one or more
// digits; nothing when the text is anything else or the value overflows.
std::optional<int64_t> parse_sub_rip_time(std::string_view text);

// The two times of a "<time> --> <time>" line; blanks around the arrow may
// be any run of spaces and tabs, text after the second time is ignored.
struct SubRipTimes {
    int64_t start;
    int64_t end;
};
std::optional<SubRipTimes> parse_sub_rip_time_line(std::string_view line);

// Whether a line holds the arrow that marks a time line.
bool is_sub_rip_time_line(std::string_view line);

}  // namespace ZMedia
