/*
 * Pairs named SubRip inputs with the cues expected from them, in one table built on the first call
 * and shared by its users. A few common texts and a helper for malformed time lines are set up
 * first, and the rows are then composed from them. Rows that expect `ab` are variants in line
 * ends, blank lines or numbering that must all read as the same two cues.
 */
#pragma once

// Small SubRip texts and the cues they must give, in file order. The parser
// test checks them; the fuzz target starts from them as seeds.
#include <string>
#include <vector>

#include "module/subtitle/parse/sub_rip_cue.h"

namespace ZMedia::test {

// Times in the cues are milliseconds. An empty list means that the input must give no cue at all.
struct SrtCase {
    const char *name;
    std::string input;
    std::vector<SubRipCue> cues;
};

inline const std::vector<SrtCase> &srt_cases() {
    using namespace std::string_literals;
    const std::string two = "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n";
    const std::vector<SubRipCue> ab = {{1000, 2000, "A"}, {3000, 4000, "B"}};
    // A cue after each malformed one shows that reading goes on.
    auto bad = [](const std::string &time_line) {
        // The bad cue comes first and a good one follows, so the expected result is the second cue
        // alone: neither the text "bad" nor a half-read time may appear.
        return "1\n" + time_line + "\nbad\n\n2\n00:00:05,000 --> 00:00:06,000\nok\n";
    };
    const std::vector<SubRipCue> ok = {{5000, 6000, "ok"}};
    // 0:01:02,345 is 60000 + 2000 + 345 = 62345 ms, and a dot works like the comma. Text lines are
    // joined by a space, while a lone CR vanishes, so "A\rB" gives "AB". Of the overflow rows, the
    // first number does not fit 64 bits at all; the second does, but no longer once hours become
    // milliseconds. The `s` suffix keeps the NUL inside the text, where a plain literal would end
    // at it. The last row shows that cues stay in file order, unsorted.
    static const std::vector<SrtCase> cases = {
        {"two_cues", two, ab},
        {"crlf", "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nB\r\n", ab},
        {"two_text_lines", "1\n00:00:01,000 --> 00:00:02,000\n<i>first</i>\n{b}second\n", {{1000, 2000, "<i>first</i> {b}second"}}},
        {"no_final_newline", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB", ab},
        {"trailing_empty_line", two + "\n", ab},
        {"minutes_seconds_millis", "1\n0:01:02,345 --> 0:01:02.999\nx\n", {{62345, 62999, "x"}}},
        {"utf8_bom", "\xEF\xBB\xBF" + two, ab},
        {"lone_cr", "1\n00:00:01,000 --> 00:00:02,000\nA\rB\n", {{1000, 2000, "AB"}}},
        {"blank_separator", "1\n00:00:01,000 --> 00:00:02,000\nA\n \t \n2\n00:00:03,000 --> 00:00:04,000\nB\n", ab},
        {"missing_blank_line_numbered", "1\n00:00:01,000 --> 00:00:02,000\nA\n2\n00:00:03,000 --> 00:00:04,000\nB\n", ab},
        {"missing_blank_line_unnumbered", "1\n00:00:01,000 --> 00:00:02,000\nA\n00:00:03,000 --> 00:00:04,000\nB\n", ab},
        {"digit_text_kept", "1\n00:00:01,000 --> 00:00:02,000\n42\n", {{1000, 2000, "42"}}},
        {"blank_runs", "\n\n\n1\n00:00:01,000 --> 00:00:02,000\nA\n\n\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n\n\n", ab},
        {"only_blank_lines", "\n \n\t\n\n", {}},
        {"empty_file", "", {}},
        {"no_time_line", "1\nno times here\n\n", {}},
        {"time_line_first", "00:00:01,000 --> 00:00:02,000\nA\n", {{1000, 2000, "A"}}},
        {"cue_without_text", "1\n00:00:01,000 --> 00:00:02,000\n\n", {{1000, 2000, ""}}},
        {"text_spaces_kept", "1\n00:00:01,000 --> 00:00:02,000\n  A  \n", {{1000, 2000, "  A  "}}},
        {"arrow_blanks_and_position", "1\n \t00:00:01,000 \t  -->\t00:00:02,000  X1:10 X2:20 Y1:5\nA\n", {{1000, 2000, "A"}}},
        {"arrow_without_blanks", "1\n00:00:01,000-->00:00:02,000\nA\n", {{1000, 2000, "A"}}},
        {"bad_no_millis", bad("00:00:01 --> 00:00:02,000"), ok},
        {"bad_letter", bad("00:0a:01,000 --> 00:00:02,000"), ok},
        {"bad_two_parts", bad("00:01,000 --> 00:00:02,000"), ok},
        {"bad_four_parts", bad("00:00:00:01,000 --> 00:00:02,000"), ok},
        {"bad_empty_part", bad("00::01,000 --> 00:00:02,000"), ok},
        {"bad_empty_millis", bad("00:00:01, --> 00:00:02,000"), ok},
        {"bad_negative", bad("-00:00:01,000 --> 00:00:02,000"), ok},
        {"bad_plus_sign", bad("+1:00:01,000 --> 00:00:02,000"), ok},
        {"bad_digit_overflow", bad("00:00:01,000 --> 99999999999999999999:00:00,000"), ok},
        {"bad_scale_overflow", bad("00:00:01,000 --> 9223372036854775:00:00,000"), ok},
        {"bad_no_end_time", bad("00:00:01,000 -->"), ok},
        {"bad_no_start_time", bad("--> 00:00:02,000"), ok},
        {"bad_ends_before_start", bad("00:00:03,000 --> 00:00:02,000"), ok},
        {"huge_number_line", std::string(10000, '9') + "\n00:00:01,000 --> 00:00:02,000\nA\n", {{1000, 2000, "A"}}},
        {"non_utf8_and_nul", "1\n00:00:01,000 --> 00:00:02,000\n\xff\xfe\0x\n"s, {{1000, 2000, "\xff\xfe\0x"s}}},
        {"overlapping_unsorted",
         "1\n00:00:05,000 --> 00:00:06,000\nlate\n\n2\n00:00:00,000 --> 00:00:10,000\nlong\n\n"
         "3\n00:00:02,000 --> 00:00:03,000\nshort\n",
         {{5000, 6000, "late"}, {0, 10000, "long"}, {2000, 3000, "short"}}},
    };
    // The table is a function-local static, so the reference stays valid after the call and later
    // calls return the same rows.
    return cases;
}

}  // namespace ZMedia::test
